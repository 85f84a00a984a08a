// Uploads as a test case file says and prints what happened, for the tests that run
// their own servers outside Wine. Its arguments: the mode and a UTF-8 file of
// NUL-separated keys and values.
//   post: TWinHttp posts the form itself. Keys: Server, Ssl ("1"), Port, HttpUser,
//         HttpPassword; "field:NAME" = content, "file:FIELD" = path ">" send-as name;
//         "TimeoutMs" and "DeadlineMs" as for send; "WatchHandles" "1" counts the calls
//         into WinHTTP with a request handle closed before (closed_handle_watch.h).
//   send: the report file's text (key Report) is sent as a crash would send it, with
//         the settings of the other keys (their keys in the settings resource; "1" for
//         on) and only the upload switched on among the transports; "attach" adds an
//         attachment "path>send-as>zip>field"; "TimeoutMs" the HTTP time-out; "DeadlineMs"
//         the end of each request; "Mapi" "1" a recording mail program after the upload
//         that takes the report; "Shown" "1" a send that is not hidden. The browser is a
//         recorder.
// Prints "result=", for post "status=", "redirect=", "error=", "ms=" and with WatchHandles
// "closedUses=", for send "mapi=" (1
// when the mail program got the report), "mapiMs=" (when it got it, from the send's
// start), "browser=" (each address opened) and "ms=" (the send's time), one per line.
// Exit code 0 when it ran, 2 on bad arguments, 3 when the handles cannot be watched.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/utf.h"
#include "closed_handle_watch.h"
#include "crash/delivery/transport_order.h"
#include "crash/delivery/win/mail_program.h"
#include "crash/delivery/win/redirect_browser.h"
#include "crash/delivery/win/request_deadline.h"
#include "crash/delivery/win/send_report.h"
#include "crash/delivery/win/win_http.h"
#include "crash/lists/sw_attachments.h"
#include "crash/lists/sw_fields.h"
#include "crash/settings/win/module_settings.h"

using namespace palvetta;

namespace {

using TCase = std::vector<std::pair<std::string, std::u16string>>;

TCase ReadCase(const wchar_t* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> items;
  for (size_t start = 0; start <= bytes.size();) {
    const size_t end = bytes.find('\0', start);
    items.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  TCase values;
  for (size_t i = 0; i + 1 < items.size(); i += 2) values.emplace_back(items[i], Utf8ToUtf16(items[i + 1]));
  return values;
}

void PrintLine(const char* key, const std::u16string& value) {
  std::printf("%s=%s\n", key, Utf16ToUtf8(value).c_str());
}

int Post(const TCase& values) {
  TWinHttpOptions options;
  const auto fields = std::make_shared<TISWFields>();
  fields->AcceptData();
  std::vector<std::u16string> files, sendAs, fileFields;
  bool watchHandles = false;
  for (const auto& [key, value] : values) {
    if (key == "Server") options.Server = value;
    if (key == "TimeoutMs") SetHttpTimeout(std::stoi(Utf16ToUtf8(value)));
    if (key == "DeadlineMs") SetRequestDeadline(static_cast<DWORD>(std::stoul(Utf16ToUtf8(value))));
    if (key == "WatchHandles") watchHandles = value == u"1";
    if (key == "Ssl") options.Ssl = value == u"1";
    if (key == "Port") options.Port = static_cast<uint32_t>(std::stoul(Utf16ToUtf8(value)));
    if (key == "HttpUser") options.HttpUser = value;
    if (key == "HttpPassword") options.HttpPassword = value;
    if (key.rfind("field:", 0) == 0) fields->SetContent(Utf8ToUtf16(key.substr(6)), value);
    if (key.rfind("file:", 0) == 0) {
      const size_t gt = value.find(u'>');
      files.push_back(value.substr(0, gt));
      sendAs.push_back(gt == std::u16string::npos ? value : value.substr(gt + 1));
      fileFields.push_back(Utf8ToUtf16(key.substr(5)));
    }
  }
  const std::shared_ptr<TISWSettings> settings = MainModuleSettings(0);
  if (watchHandles && !WatchClosedHandleUses()) return 3;
  const ULONGLONG start = GetTickCount64();
  bool result = false;
  {
    TWinHttp http(options, *settings, nullptr);
    std::u16string mailFrom = fields->GetContent(u"MailFrom");
    result = http.Post(mailFrom, *fields, files, sendAs, fileFields);
    PrintLine("status", Utf8ToUtf16(std::to_string(http.LastStatus())));
    PrintLine("redirect", http.RedirectLocation());
    PrintLine("error", http.LastErrorText());
  }
  PrintLine("ms", Utf8ToUtf16(std::to_string(GetTickCount64() - start)));
  if (watchHandles) PrintLine("closedUses", Utf8ToUtf16(std::to_string(ClosedHandleUses())));
  PrintLine("result", result ? u"1" : u"0");
  return 0;
}

int Send(const TCase& values) {
  const std::shared_ptr<TISWSettings> settings = MainModuleSettings(0);
  settings->Reload();
  settings->SetMailViaMapi(false);
  settings->SetMailViaMailto(false);
  std::u16string report;
  bool hidden = true;
  bool mapiTook = false;
  ULONGLONG mapiAt = 0;
  for (const auto& [key, value] : values) {
    const bool on = value == u"1";
    if (key == "Report") report = value;
    else if (key == "TimeoutMs") SetHttpTimeout(std::stoi(Utf16ToUtf8(value)));
    else if (key == "DeadlineMs") SetRequestDeadline(static_cast<DWORD>(std::stoul(Utf16ToUtf8(value))));
    else if (key == "Shown") hidden = !on;
    else if (key == "Mapi") {
      settings->SetMailViaMapi(on);
      TMailProgram program;
      program.Mapi = [&mapiTook, &mapiAt](const std::u16string&, const std::u16string&, const std::u16string&, bool,
                                          HWND, const std::vector<std::u16string>&, const std::vector<std::u16string>&) {
        mapiTook = true;
        mapiAt = GetTickCount64();
        return static_cast<int>(srSent);
      };
      SetMailProgram(program);
    }
    else if (key == "HttpServer") settings->SetHttpServer(Utf16ToUtf8(value));
    else if (key == "HttpSsl") settings->SetHttpSsl(on);
    else if (key == "HttpAccount") settings->SetHttpAccount(value);
    else if (key == "HttpPassword") settings->SetHttpPassword(value);
    else if (key == "UploadViaHttp") settings->SetUploadToCustomScript(on);
    else if (key == "FogBugz") settings->SetUploadToFogBugz(on);
    else if (key == "BugZilla") settings->SetUploadToBugZilla(on);
    else if (key == "Mantis") settings->SetUploadToMantis(on);
    else if (key == "BugTrAccount") settings->SetBugTrackerAccount(value);
    else if (key == "BugTrPassword") settings->SetBugTrackerPassword(value);
    else if (key == "BugTrProject") settings->SetBugTrackerProject(value);
    else if (key == "BugTrArea") settings->SetBugTrackerArea(value);
    else if (key == "BugTrAssignTo") settings->SetBugTrackerAssignTo(value);
    else if (key == "BugTrTitle") settings->SetBugTrackerTitle(value);
    else if (key == "BugTrDescr") settings->SetBugTrackerDescription(value);
    else if (key == "MailFrom") settings->SetMailFrom(value);
    else if (key == "MailAddr") settings->SetMailAddr(value);
    else if (key == "MailSubj") settings->SetMailSubject(value);
    else if (key == "MailBody") settings->SetMailBody(value);
    else if (key == "BugRepFile") settings->SetBugReportFile(value);
    else if (key == "attach") {
      std::vector<std::u16string> parts;
      for (size_t start = 0;;) {
        const size_t gt = value.find(u'>', start);
        parts.push_back(value.substr(start, gt == std::u16string::npos ? gt : gt - start));
        if (gt == std::u16string::npos) break;
        start = gt + 1;
      }
      parts.resize(4);
      settings->GetAdditionalAttachments()->Add(parts[0], parts[1], parts[2], parts[3]);
    } else {
      return 2;
    }
  }
  SetBrowserOpener([](const std::u16string& address) { PrintLine("browser", address); });
  const ULONGLONG sendStart = GetTickCount64();
  const int result = SendReport(report, nullptr, nullptr, nullptr, false, settings, false, hidden);
  PrintLine("ms", Utf8ToUtf16(std::to_string(GetTickCount64() - sendStart)));
  if (mapiTook) PrintLine("mapiMs", Utf8ToUtf16(std::to_string(mapiAt - sendStart)));
  PrintLine("result", Utf8ToUtf16(std::to_string(result)));
  PrintLine("mapi", mapiTook ? u"1" : u"0");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  // Nothing but the tests' own servers on this machine may be asked.
  SetHttpProxyDiscovery(false);
  const std::wstring mode = argv[1];
  const TCase values = ReadCase(argv[2]);
  const int code = mode == L"post" ? Post(values) : mode == L"send" ? Send(values) : 2;
  std::fflush(stdout);
  return code;
}
