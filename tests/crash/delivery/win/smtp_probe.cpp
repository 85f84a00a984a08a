// The Windows side of the SMTP test (smtp_send_test.py). Commands:
//   send FIELDS                          SendViaSmtp with the fields
//   report FIELDS                        SendReport with SMTP on and a recording mail
//                                        program after it that sends nothing
// FIELDS is a UTF-8 file of NUL-separated names and values: server, port, ssl, tls,
// account, password, sender, recipients, subject, body, file (path, then "|", then the
// send-as name; repeated), direct (the port of direct delivery: the exchanger of every
// address is "localhost"); for report: bugreport (the bug-report file), dns (the port of
// a DNS server on 127.0.0.1: direct delivery on port to the exchangers it names, in place
// of the SMTP client), expected (where the report file's bytes the attachment must carry
// are written); for both: deadline (the end of a session, in milliseconds).
// Exit code: 0 sent by SMTP, 3 not sent, 4 not sent after the mail program was asked,
// 2 bad arguments.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/utf.h"
#include "crash/delivery/report_file.h"
#include "crash/delivery/transport_order.h"
#include "crash/delivery/win/mail_program.h"
#include "crash/delivery/win/mx_lookup.h"
#include "crash/delivery/win/request_deadline.h"
#include "crash/delivery/win/send_report.h"
#include "crash/delivery/win/smtp_send.h"
#include "crash/settings/win/module_settings.h"
#include "sample_reports.h"

namespace {

using namespace palvetta;

constexpr int kSent = 0, kBadArguments = 2, kNotSent = 3, kOnToMailProgram = 4;

std::string FileBytes(const wchar_t* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct TFields {
  std::map<std::string, std::u16string> Values;
  std::vector<std::u16string> Files, SendAs;
  std::u16string Get(const std::string& name) const {
    const auto found = Values.find(name);
    return found == Values.end() ? u"" : found->second;
  }
  std::string Ascii(const std::string& name) const {
    const std::u16string value = Get(name);
    return std::string(value.begin(), value.end());
  }
  int Number(const std::string& name) const { return Get(name).empty() ? 0 : std::stoi(Ascii(name)); }
};

TFields ReadFields(const wchar_t* path) {
  const std::string bytes = FileBytes(path);
  std::vector<std::string> items;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = std::min(bytes.find('\0', start), bytes.size());
    items.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  TFields fields;
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    const std::u16string value = Utf8ToUtf16(items[i + 1]);
    if (items[i] != "file") {
      fields.Values[items[i]] = value;
      continue;
    }
    const size_t bar = value.find(u'|');
    fields.Files.push_back(value.substr(0, bar));
    fields.SendAs.push_back(value.substr(bar + 1));
  }
  return fields;
}

int Send(const TFields& fields) {
  TSmtpSend send;
  send.Server = fields.Ascii("server");
  send.Port = fields.Number("port");
  send.Ssl = fields.Get("ssl") == u"1";
  send.Tls = fields.Get("tls") == u"1";
  send.Account = fields.Get("account");
  send.Password = fields.Get("password");
  send.Sender = fields.Get("sender");
  send.ReplyTo = send.Sender;
  send.Recipients = fields.Get("recipients");
  send.Subject = fields.Get("subject");
  send.Body = fields.Get("body");
  send.Files = fields.Files;
  send.SendAs = fields.SendAs;
  TMailExchangerLookup lookup;
  if (const int port = fields.Number("direct")) {
    SetDirectSmtpPort(port);
    lookup = [](const std::string&) { return std::vector<std::string>{"localhost"}; };
  }
  const auto settings = MainModuleSettings(0);
  return SendViaSmtp(send, *settings, nullptr, lookup) ? kSent : kNotSent;
}

int Report(const TFields& fields) {
  const auto settings = MainModuleSettings(0);
  const bool direct = !fields.Get("dns").empty();
  TDnsNetwork network;
  if (direct) {
    settings->SetMailAsSmtpServer(true);
    network.Servers = {"127.0.0.1"};
    network.Port = static_cast<uint16_t>(fields.Number("dns"));
    network.ReplyWaitMs = 2000;
    SetDirectSmtpPort(fields.Number("port"));
  } else {
    settings->SetMailAsSmtpClient(true);
    settings->SetSmtpServer(fields.Ascii("server"));
    settings->SetSmtpPort(static_cast<uint32_t>(fields.Number("port")));
    settings->SetSmtpSsl(fields.Get("ssl") == u"1");
    settings->SetSmtpTls(fields.Get("tls") == u"1");
  }
  const TScopedDnsNetwork loopback(network);
  settings->SetMailAddr(fields.Get("recipients"));
  settings->SetBugReportFile(fields.Get("bugreport"));
  const std::u16string report = CrashReport(u"$11111111, $22222222, $33333333");
  if (const std::u16string expected = fields.Get("expected"); !expected.empty()) {
    const std::u16string bugReport = fields.Get("bugreport");
    const std::string earlier = FileBytes(std::wstring(bugReport.begin(), bugReport.end()).c_str());
    const std::string bytes = ReportFileAfterSave(earlier, report, ReportFileRulesOf(*settings));
    std::ofstream(std::wstring(expected.begin(), expected.end()).c_str(), std::ios::binary) << bytes;
  }
  bool mailProgram = false;
  TMailProgram program;
  program.Mapi = [&](const std::u16string&, const std::u16string&, const std::u16string&, bool, HWND,
                     const std::vector<std::u16string>&, const std::vector<std::u16string>&) {
    mailProgram = true;
    return static_cast<int>(srNotSent);
  };
  SetMailProgram(program);
  const int result = SendReport(report, nullptr, nullptr, nullptr, false, settings, false, true);
  if (result == srSent) return kSent;
  return mailProgram ? kOnToMailProgram : kNotSent;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return kBadArguments;
  const std::wstring command = argv[1];
  const TFields fields = ReadFields(argv[2]);
  if (const int deadline = fields.Number("deadline")) SetRequestDeadline(static_cast<DWORD>(deadline));
  if (command == L"send") return Send(fields);
  if (command == L"report") return Report(fields);
  return kBadArguments;
}
