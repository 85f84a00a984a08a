/*
 * Defines three project items that write PING, IPCONFIG and NETSTAT commands. Field tables tie
 * members to their stored names and editor controls. IPCONFIG's mode and IP version appear as
 * radio buttons, which SpecialToEditor and SpecialFromEditor move between the item and the editor.
 * IPCONFIG's texts come from one kIPConfigModes row per mode, and NETSTAT's command is built from
 * two switch tables and the protocol table.
 */
#include "items/network/ping_ipconfig_netstat_items.h"

#include "items/radio_groups.h"
#include "model/field_table.h"
#include "model/quoting.h"

namespace palvetta {

// These stand in the same order as the rows of kIPConfigModes, which ModeText indexes by the
// mode's value.
const std::string_view kIPConfigModeButtons[8] = {
    "rbModeAll",         "rbModeRelease",    "rbModeRenew",       "rbModeFlushDNS",
    "rbModeRegisterDNS", "rbModeDisplayDNS", "rbModeShowClassID", "rbModeSetClassID"};

// The first column is what the command writes and the second what the editor shows. "All" writes
// nothing, so GetBatchText adds no -p for it.
const TEnumTable<TNetstatProtocol> kNetstatProtocols({{
    {"", "All"},
    {"TCP", "TCP"},
    {"TCPv6", "TCPv6"},
    {"UDP", "UDP"},
    {"UDPv6", "UDPv6"},
    {"IP", "IP"},
    {"IPv6", "IPv6"},
    {"ICMP", "ICMP"},
    {"ICMPv6", "ICMPv6"},
}});

namespace {

using namespace fields;

constexpr std::string_view kIPVerButtons[] = {"rbIPv4", "rbIPv6"};

constexpr TField kPingFields[] = {Text<&TPingItem::Host>("Host", "edtHost")};

// Mode and IPVer name no control of their own: the radio buttons listed after them carry those
// values, through SpecialToEditor and SpecialFromEditor.
constexpr TField kIPConfigFields[] = {
    Flag<&TIPConfigItem::AllCompartments>("AllCompartments", "cbxAllCompartments"),
    Enum<&TIPConfigItem::Mode>("Mode"),
    Enum<&TIPConfigItem::IPVer>("IPVer"),
    Text<&TIPConfigItem::Adapter>("Adapter", "edtAdapter"),
    Text<&TIPConfigItem::ClassID>("ClassID", "edtClassID"),
    Control(TFieldKind::fkRadio, "rbModeAll"),
    Control(TFieldKind::fkRadio, "rbModeRelease"),
    Control(TFieldKind::fkRadio, "rbModeRenew"),
    Control(TFieldKind::fkRadio, "rbModeFlushDNS"),
    Control(TFieldKind::fkRadio, "rbModeRegisterDNS"),
    Control(TFieldKind::fkRadio, "rbModeDisplayDNS"),
    Control(TFieldKind::fkRadio, "rbModeShowClassID"),
    Control(TFieldKind::fkRadio, "rbModeSetClassID"),
    Control(TFieldKind::fkRadio, kIPVerButtons[0]),
    Control(TFieldKind::fkRadio, kIPVerButtons[1]),
};

using TNS = TNetStatItem;
constexpr TField kNetStatFields[] = {
    Flag<&TNS::All>("All", "cbxAll"),
    Flag<&TNS::Exe>("Exe", "cbxExe"),
    Flag<&TNS::EthernetStats>("EthernetStats", "cbxEthernetStats"),
    Flag<&TNS::FQDN>("FQDN", "cbxFQDN"),
    Flag<&TNS::Numerical>("Numerical", "cbxNumerical"),
    Flag<&TNS::OwnerID>("OwnerID", "cbxOwnerID"),
    Flag<&TNS::ConnectionsByProto>("ConnectionsByProto", "cbxConnectionsByProto"),
    Flag<&TNS::StatsByProto>("StatsByProto", "cbxStatsByProto"),
    Enum<&TNS::StatsProto>("StatsProto", "cmbProtoStats"),
    Enum<&TNS::ConnProto>("ConnProto", "cmbProtoConn"),
    Flag<&TNS::OffloadState>("OffloadState", "cbxOffloadState"),
    Flag<&TNS::Routing>("Routing", "cbxRouting"),
    Flag<&TNS::Redisplay>("Redisplay", "cbxRedisplay"),
    Integer<&TNS::Interval>("Interval", "sedInterval"),
};

// These are written in this order right after "netstat" and before any -p; the table switches
// follow the -p.
constexpr TSwitch<TNS> kNetStatDisplaySwitches[] = {
    {&TNS::All, " /a"},     {&TNS::Exe, " /b"},       {&TNS::EthernetStats, " /e"},
    {&TNS::FQDN, " /f"},    {&TNS::Numerical, " /n"}, {&TNS::OwnerID, " /o"},
};
constexpr TSwitch<TNS> kNetStatTableSwitches[] = {
    {&TNS::Routing, " /r"}, {&TNS::StatsByProto, " /s"}, {&TNS::OffloadState, " /t"}};

// What each mode writes, for IPv4 and IPv6, and whether the adapter (and the class ID)
// follow; the readable text with " IPv4"/" IPv6" or " dhcp"/" IPv6 DHCP" between its two
// halves, or whole when the mode has no adapter.
struct TIPConfigModeText {
  // A switch that an adapter follows ends in a blank, because the adapter text is appended without
  // a blank of its own.
  std::string_view Switch4;
  std::string_view Switch6;
  bool Adapter;
  bool ClassID;
  std::string_view Before;
  std::string_view Version4;
  std::string_view Version6;
  std::string_view After;
};

// The rows follow the mode enumeration. For release with IPv6 and adapter Wi Fi, the batch text is
// "ipconfig /release6 " followed by the adapter as QuoteIfSpaced gives it. The readable text is
// "Release the IPv6 address for adapter "Wi Fi"".
constexpr TIPConfigModeText kIPConfigModes[] = {
    {" /all", " /all", false, false, "Display full IP configuration information", "", "", ""},
    {" /release ", " /release6 ", true, false, "Release the", " IPv4", " IPv6", " address for"},
    {" /renew ", " /renew6 ", true, false, "Renew the", " IPv4", " IPv6", " address for"},
    {" /flushdns", " /flushdns", false, false, "Purge the DNS Resolver cache", "", "", ""},
    {" /registerdns", " /registerdns", false, false,
     "Refresh all DHCP leases and re-register DNS names", "", "", ""},
    {" /displaydns", " /displaydns", false, false, "Display the contents of the DNS Resolver Cache",
     "", "", ""},
    {" /showclassid ", " /showclassid6 ", true, false, "Display all the", " dhcp", " IPv6 DHCP",
     " class IDs allowed for"},
    {" /setclassid ", " /setclassid6 ", true, true, "Modify the", " dhcp", " IPv6 DHCP",
     " class ID for"},
};

// A mode outside the enumeration (a damaged file) reads as the first.
const TIPConfigModeText& ModeText(TIPConfigMode mode) {
  const auto index = static_cast<size_t>(mode);
  // An index past the table picks row 0, whose /all needs no adapter.
  return kIPConfigModes[index < std::size(kIPConfigModes) ? index : 0];
}

}  // namespace

PALVETTA_DEFINE_CLASS(TPingItem, TCustomProjectItem, kPingFields);
PALVETTA_DEFINE_CLASS(TIPConfigItem, TCustomProjectItem, kIPConfigFields);
PALVETTA_DEFINE_CLASS(TNetStatItem, TCustomProjectItem, kNetStatFields);

// PING

std::string TPingItem::GetHumanReadableText() const {
  return "Ping " + (IsBlank(Host) ? std::string("<u>unknown</u> host") : Host);
}

// Users type PING's options into the host box too ("-n 1 %Target%"): the text keeps its
// blanks, and carets keep it from starting a command.
std::string TPingItem::GetBatchText() const { return "PING " + EscapeBatchSpecials(Trim(Host)); }

// IPCONFIG

std::string TIPConfigItem::GetHumanReadableText() const {
  const TIPConfigModeText& mode = ModeText(Mode);
  // A mode without an adapter keeps its whole text in Before.
  if (!mode.Adapter) return std::string(mode.Before);
  // Any version other than ipv6 takes the IPv4 texts.
  const bool v6 = IPVer == TIPVer::ipv6;
  return std::string(mode.Before) + std::string(v6 ? mode.Version6 : mode.Version4) +
         std::string(mode.After) +
         (IsBlank(Adapter) ? std::string(" <u>unknown</u> adapter") : " adapter \"" + Adapter + "\"");
}

std::string TIPConfigItem::GetBatchText() const {
  const TIPConfigModeText& mode = ModeText(Mode);
  std::string text = "ipconfig";
  // /allcompartments stands before the mode's switch.
  if (AllCompartments) text += " /allcompartments";
  text += IPVer == TIPVer::ipv6 ? mode.Switch6 : mode.Switch4;
  if (mode.Adapter) text += QuoteIfSpaced(Adapter);
  // Only /setclassid adds the class ID, after the adapter and with its own blank.
  if (mode.ClassID) text += " " + QuoteIfSpaced(ClassID);
  return text;
}

void TIPConfigItem::SpecialToEditor(TEditorValues& values) const {
  RadiosToEditor(values, kIPConfigModeButtons, Mode);
  RadiosToEditor(values, kIPVerButtons, IPVer);
}

void TIPConfigItem::SpecialFromEditor(const TEditorValues& values) {
  Mode = RadiosFromEditor(values, kIPConfigModeButtons, Mode);
  IPVer = RadiosFromEditor(values, kIPVerButtons, IPVer);
}

// NETSTAT

std::string TNetStatItem::GetHumanReadableText() const {
  // The text is fixed; none of the options change it.
  return "Display protocol statistics and current TCP/IP network connections";
}

// The statistics' protocol wins over the connections' one: NETSTAT takes one -p. "All"
// (and a value a damaged file holds) writes none.
std::string TNetStatItem::GetBatchText() const {
  // The order is the display switches, then at most one -p, then the table switches, then the
  // interval.
  std::string text = "netstat" + SwitchesOf(*this, kNetStatDisplaySwitches);
  std::string_view protocol;
  if (StatsByProto) {
    protocol = kNetstatProtocols.Command(StatsProto);
  } else if (ConnectionsByProto) {
    protocol = kNetstatProtocols.Command(ConnProto);
  }
  if (!protocol.empty()) text += " -p " + std::string(protocol);
  text += SwitchesOf(*this, kNetStatTableSwitches);
  // The interval goes last as a bare number, and only when Redisplay is on.
  if (Redisplay) text += " " + IntToStr(Interval);
  return text;
}

}  // namespace palvetta
