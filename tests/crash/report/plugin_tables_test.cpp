// The texts of the hardware, processes and modules plug-ins from given facts: sorting,
// columns and their widths, the driver suffix, the priority names.
#include <gtest/gtest.h>

#include <vector>

#include "crash/report/hardware_list.h"
#include "crash/report/module_table.h"
#include "crash/report/process_table.h"
#include "support/ascii_text.h"

namespace palvetta {
namespace {

// The suffix gives the trimmed driver version, else the trimmed date, else nothing. Providers
// named Microsoft in any letter case, "(Standard system devices)" or an empty name get no suffix,
// but "Microsoft Corporation" is a different name and keeps it.
TEST(HardwareList, DriverSuffixOnlyForDriversNotTheSystemsOwn) {
  const struct {
    TDeviceDriver Driver;
    const char16_t* Suffix;
  } cases[] = {
      {{u"Realtek", u" 6.0.1.8 ", u"1-1-2020"}, u" (driver 6.0.1.8)"},
      {{u"Realtek", u"", u" 3-14-2019 "}, u" (driver 3-14-2019)"},
      {{u"Realtek", u"  ", u"3-14-2019"}, u" (driver 3-14-2019)"},
      {{u"Realtek", u"", u""}, u""},
      {{u"Microsoft", u"10.0", u""}, u""},
      {{u"MICROSOFT", u"10.0", u""}, u""},
      {{u"Microsoft Corporation", u"10.0", u""}, u" (driver 10.0)"},
      {{u"(Standard system devices)", u"10.0", u""}, u""},
      {{u"", u"10.0", u""}, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DriverSuffix(c.Driver), c.Suffix) << Narrow(c.Driver.Provider);
}

// Classes print as "+ name" with their devices below as "  - name", both in sorted order, with
// CRLF between lines and none after the last; an empty list prints nothing. The GUID-named class
// ends up after every name that starts with a letter.
TEST(HardwareList, ClassesAndDevicesSortedAsTheyAreAdded) {
  THardwareList list;
  EXPECT_EQ(list.Text(), u"");
  const TDeviceDriver none;
  list.Add(u"Ports (COM & LPT)", u"Communications Port (COM1)", none);
  // A device whose driver has a version gets the suffix after its name.
  list.Add(u"Display adapters", u"Wine display", {u"Wine", u"1.0", u""});
  // A class without a display name is listed under its GUID: it sorts like any text.
  list.Add(u"{4d36e96b-e325-11ce-bfc1-08002be10318}", u"Keyboard", none);
  list.Add(u"Ports (COM & LPT)", u"USB Serial", none);
  // Descriptions that differ only in case both stay, side by side, the later in front.
  list.Add(u"Ports (COM & LPT)", u"usb serial", none);
  list.Add(u"Ports (COM & LPT)", u"ECP Printer Port (LPT1)", none);
  // A class that differs in case only is a class of its own, in front of the other.
  list.Add(u"display adapters", u"Second", none);
  EXPECT_EQ(Narrow(list.Text()),
            "+ display adapters\r\n"
            "  - Second\r\n"
            "+ Display adapters\r\n"
            "  - Wine display (driver 1.0)\r\n"
            "+ Ports (COM & LPT)\r\n"
            "  - Communications Port (COM1)\r\n"
            "  - ECP Printer Port (LPT1)\r\n"
            "  - usb serial\r\n"
            "  - USB Serial\r\n"
            "+ {4d36e96b-e325-11ce-bfc1-08002be10318}\r\n"
            "  - Keyboard");
}

// Each case adds one device to an empty list. A device is listed under its class display name, or
// under the class GUID when that is empty, and by its friendly name in preference to its
// description. It is left out when it has no class GUID, when its class name is exactly
// LegacyDriver, Unknown or Volume, when its hardware id begins with SW\, and in the hidden case.
TEST(HardwareList, WhichDevicesAreListedAndUnderWhatNames) {
  const struct {
    const char* Case;
    const char16_t *ClassName, *HardwareId, *ClassGuid, *ClassDisplayName, *FriendlyName, *Description;
    bool Hidden;
    const char* Text;
  } cases[] = {
      {"a class with a display name", u"Keyboard", u"HID\\VID_1", u"{4d36e96b}", u"Keyboards", u"", u"HID Keyboard",
       false, "+ Keyboards\r\n  - HID Keyboard"},
      {"a class without", u"Keyboard", u"", u"{4d36e96b}", u"", u"", u"HID Keyboard", false,
       "+ {4d36e96b}\r\n  - HID Keyboard"},
      {"the friendly name first", u"Ports", u"", u"{g}", u"Ports", u"COM1 port", u"Serial", false,
       "+ Ports\r\n  - COM1 port"},
      {"no class", u"Other", u"", u"", u"", u"", u"Thing", false, ""},
      {"legacy driver", u"LegacyDriver", u"", u"{g}", u"Non-PnP", u"", u"Beep", false, ""},
      {"unknown", u"Unknown", u"", u"{g}", u"Unknown", u"", u"?", false, ""},
      {"volume", u"Volume", u"", u"{g}", u"Volumes", u"", u"C:", false, ""},
      {"class names compare exactly", u"volume", u"", u"{g}", u"Volumes", u"", u"C:", false, "+ Volumes\r\n  - C:"},
      {"software device", u"System", u"SW\\{b}", u"{g}", u"System", u"", u"Bus", false, ""},
      {"hidden", u"System", u"ROOT\\A", u"{g}", u"System", u"", u"Bus", true, ""},
  };
  for (const auto& c : cases) {
    TDeviceFacts device;
    device.ClassName = c.ClassName;
    device.HardwareId = c.HardwareId;
    device.ClassGuid = c.ClassGuid;
    device.ClassDisplayName = c.ClassDisplayName;
    device.FriendlyName = c.FriendlyName;
    device.Description = c.Description;
    device.Hidden = c.Hidden;
    THardwareList list;
    list.AddDevice(device);
    EXPECT_EQ(Narrow(list.Text()), c.Text) << c.Case;
  }
}

TEST(ProcessTable, TheProcessWithoutImageNameIsIdle) {
  // An empty image name marks the idle process: its path becomes Idle and its priority -1, which
  // prints as no priority name.
  const TProcessRow idle = ProcessRowOf({u"", 0, 0});
  EXPECT_EQ(idle.Path, u"Idle");
  EXPECT_EQ(idle.PriorityClass, -1);
  const TProcessRow named = ProcessRowOf({u"smss.exe", 0x1c8, 2});
  EXPECT_EQ(named.Path, u"smss.exe");
  EXPECT_EQ(named.ProcessId, 0x1c8u);
  EXPECT_EQ(named.SessionId, 2u);
  // One row in session 0 prints the id, the name and the two numeric columns, then an empty
  // priority and an empty folder, each after a single space, which leaves the two trailing spaces.
  EXPECT_EQ(Narrow(ProcessTableText(std::vector<TProcessRow>{idle})), "0 Idle 0 0  ");
}

TEST(ProcessTable, PriorityNames) {
  const struct {
    int32_t Priority;
    const char16_t* Text;
  } cases[] = {{32, u"normal"},         {64, u"idle"},  {128, u"high"},  {256, u"realtime"},
               {16384, u"below normal"}, {32768, u"above normal"},      {0, u""},
               {-1, u""},               {0x40000, u"$40000"},          {-2, u"$fffffffe"}};
  // The six named classes print as words and 0 and -1 as nothing. Any other value prints as $ and
  // its 32-bit lowercase hexadecimal, so -2 gives $fffffffe.
  for (const auto& c : cases) EXPECT_EQ(PriorityText(c.Priority), c.Text) << c.Priority;
}

TEST(ProcessTable, SystemPathsBecomePlainPaths) {
  const struct {
    const char16_t* Path;
    const char16_t* Plain;
  } cases[] = {
      {u"\\SystemRoot\\System32\\smss.exe", u"C:\\Windows\\system32\\smss.exe"},
      {u"\\systemroot\\SYSTEM32\\csrss.exe", u"C:\\Windows\\system32\\csrss.exe"},
      {u"\\??\\C:\\Windows\\system32\\winlogon.exe", u"C:\\Windows\\system32\\winlogon.exe"},
      {u"C:\\Program Files\\app.exe", u"C:\\Program Files\\app.exe"},
      {u"\\SystemRoot\\smss.exe", u"\\SystemRoot\\smss.exe"},
      {u"System", u"System"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainProcessPath(c.Path, u"C:\\Windows\\system32"), c.Plain) << Narrow(c.Path);
}

TEST(ProcessTable, ColumnsAsWideAsTheirLongestEntry) {
  const std::vector<TProcessRow> rows = {
      {u"Idle", 0, 0, -1, 0, 0},
      {u"C:\\Windows\\System32\\services.exe", 0x2c, 0, 32, 12, 3},
      {u"C:\\app\\palvetta.exe", 0x1a4, 0, 32768, 140, 1234},
  };
  // Each column is padded to its longest entry, with one space between columns. The id takes 3 hex
  // digits, the file name 12 characters and the priority the width of "above normal". The last
  // column is the folder without its trailing backslash.
  EXPECT_EQ(Narrow(ProcessTableText(rows)),
            "000 Idle         0   0                 \r\n"
            "02c services.exe 12  3    normal       C:\\Windows\\System32\r\n"
            "1a4 palvetta.exe 140 1234 above normal C:\\app");
}

TEST(ProcessTable, TheSessionColumnOnlyWhenAProcessRunsInASessionOtherThan0) {
  const std::vector<TProcessRow> rows = {
      {u"C:\\a.exe", 8, 0, 64, 1, 2},
      {u"C:\\bb.exe", 0x10, 12, 128, 1, 2},
  };
  // Session 12 makes the session column appear for every row, with the 0 of a.exe padded to two
  // characters. The id column is two digits wide because 10 is its longest entry.
  EXPECT_EQ(Narrow(ProcessTableText(rows)),
            "08 a.exe  0  1 2 idle C:\r\n"
            "10 bb.exe 12 1 2 high C:");
  // An empty table prints nothing.
  EXPECT_EQ(ProcessTableText({}), u"");
}

TEST(ModuleTable, HandlesInSixteenDigitsAndPaddedColumns) {
  const std::vector<TModuleRow> rows = {
      {0x140000000, u"C:\\app\\palvetta.exe", u"1.2.0.0"},
      {0x7ffb12340000, u"C:\\windows\\system32\\ntdll.dll", u""},
      {0x7ffb00010000, u"C:\\windows\\system32\\kernelbase.dll", u"10.0.19041.1"},
  };
  // Module handles print as 16 hexadecimal digits. Name and version are padded to their longest,
  // so an empty version leaves blanks, and the folder keeps its trailing backslash, unlike in the
  // process table.
  EXPECT_EQ(Narrow(ModuleTableText(rows)),
            "0000000140000000 palvetta.exe   1.2.0.0      C:\\app\\\r\n"
            "00007ffb12340000 ntdll.dll                   C:\\windows\\system32\\\r\n"
            "00007ffb00010000 kernelbase.dll 10.0.19041.1 C:\\windows\\system32\\");
  EXPECT_EQ(ModuleTableText({}), u"");
}

}  // namespace
}  // namespace palvetta
