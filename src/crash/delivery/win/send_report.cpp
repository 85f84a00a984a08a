#include "crash/delivery/win/send_report.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "crash/delivery/mail_address.h"
#include "crash/delivery/report_text.h"
#include "crash/delivery/transport_order.h"
#include "crash/delivery/web_probe.h"
#include "crash/delivery/win/attachment_files.h"
#include "crash/delivery/win/background_sends.h"
#include "crash/delivery/win/dispatching_wait.h"
#include "crash/delivery/win/http_upload.h"
#include "crash/delivery/win/mail_program.h"
#include "crash/delivery/win/mx_lookup.h"
#include "crash/delivery/win/report_save.h"
#include "crash/delivery/win/request_deadline.h"
#include "crash/delivery/win/smtp_send.h"
#include "crash/delivery/win/topmost_pause.h"
#include "crash/lists/sw_attachments.h"
#include "crash/lists/sw_fields.h"
#include "crash/process/win/folders.h"
#include "crash/process/win/loader_lock.h"
#include "crash/report/win/sw_exception.h"
#include "crash/screenshot/png_format.h"
#include "crash/screenshot/win/wz_bitmap.h"
#include "crash/settings/sw_settings.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

// What the send's own thread needs; the thread owns it.
struct TSendRecord {
  std::u16string Report;
  std::shared_ptr<IWzBitmap> Screenshot;
  bool Hidden = false;
  std::shared_ptr<TISWSettings> Settings;
  // The parent out of the way of the mail program until the send is over.
  TTopmostPause Topmost;
};

// The temporary folder keeps the files the send reads until it is done.
class TTempFolderHold {
 public:
  TTempFolderHold() noexcept { HoldReportTempFolder(); }
  ~TTempFolderHold() { ReleaseReportTempFolder(); }
  TTempFolderHold(const TTempFolderHold&) = delete;
  TTempFolderHold& operator=(const TTempFolderHold&) = delete;
};

bool FileExists(const std::u16string& path) {
  return !path.empty() && GetFileAttributesW(WidePtr(path)) != INVALID_FILE_ATTRIBUTES;
}

std::u16string FileNamePart(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The bug-report file of the send and whether it may go once the send succeeded.
struct TReportFile {
  std::u16string Path;
  bool DeleteAfter = false;
};

// Attaches a copy of the bug-report file that holds this report: the file as it is when
// the report was saved into it already, else the file (or nothing) with the report saved
// into the copy under the file's rules.
TReportFile AttachReportCopy(TISWSettings& settings, TISWException* exception, const std::u16string& report,
                             const std::u16string& tempFolder, ISWAttachments& list) {
  TReportFile file;
  file.Path = AutomaticSaveTarget(settings);
  // A file named with its folder has no fallback: the copy is then made of this report
  // alone under the file's name.
  if (!FileExists(file.Path)) {
    if (std::u16string fallback = AutomaticSaveFallback(settings); !fallback.empty()) file.Path = std::move(fallback);
  }
  if (tempFolder.empty() || file.Path.empty()) return file;
  const std::u16string name = FileNamePart(file.Path);
  std::u16string copy = tempFolder + name;
  const bool copyFile = settings.GetAttachBugReportFile();
  bool needSave = !(copyFile && exception && exception->GetMailWasSaved());
  if (copyFile && CopyFileW(WidePtr(file.Path), WidePtr(copy), FALSE)) {
    file.DeleteAfter = settings.GetDeleteBugReportFile();
  } else {
    DeleteFileW(WidePtr(copy));
    needSave = true;
  }
  if (needSave && !SaveReportToFile(copy, report, nullptr, settings, true)) {
    const std::string ticks = std::to_string(GetTickCount());
    copy = tempFolder + std::u16string(ticks.begin(), ticks.end()) + name;
    if (!SaveReportToFile(copy, report, nullptr, settings, true)) DeleteFileW(WidePtr(copy));
  }
  if (FileExists(copy)) {
    list.Add(copy, settings.GetBugReportSendAs(), settings.GetBugReportZip(), u"BugReport");
  } else {
    file.DeleteAfter = false;
  }
  return file;
}

// The screenshot as a PNG in the temporary folder; empty when none was written.
std::u16string AttachScreenshot(TISWSettings& settings, IWzBitmap& screenshot, const std::u16string& tempFolder,
                                ISWAttachments& list) {
  if (tempFolder.empty()) return {};
  const std::u16string png = tempFolder + u"screenShot.png";
  DeleteFileW(WidePtr(png));
  if (!screenshot.SavePng(png, PngFormatOfDepth(settings.GetScreenShotDepth()))) return {};
  list.Add(png, settings.GetScreenShotSendAs(), settings.GetScreenShotZip(), u"ScreenShot");
  return png;
}

void AddListed(ISWAttachments& from, ISWAttachments& to) {
  from.Lock();
  for (int i = 0; i < from.GetItemCount(); ++i) {
    std::u16string file, sendAs, zip, field;
    if (from.GetItem(i, file, sendAs, zip, field)) to.Add(file, sendAs, zip, field);
  }
  from.Unlock();
}

// The mail of an SMTP send; without a server it goes straight to the recipients'
// exchangers.
TSmtpSend SmtpMail(const std::u16string& sender, const std::u16string& recipients, const std::u16string& subject,
                   const std::u16string& body, const TPreparedAttachments& prepared) {
  TSmtpSend send;
  send.Sender = sender;
  send.ReplyTo = send.Sender;
  send.Recipients = recipients;
  send.Subject = subject;
  send.Body = body;
  send.Files = prepared.Files;
  send.SendAs = prepared.SendAs;
  return send;
}

// The same mail through the configured SMTP server.
TSmtpSend ThroughSmtpServer(TSmtpSend send, TISWSettings& settings) {
  send.Server = settings.GetSmtpServer();
  send.Port = static_cast<int>(settings.GetSmtpPort());
  send.Ssl = settings.GetSmtpSsl();
  send.Tls = settings.GetSmtpTls();
  send.Account = settings.GetSmtpAccount();
  send.Password = settings.GetSmtpPassword();
  return send;
}

// How soon the send sees the user's cancel while a transport runs.
constexpr DWORD kCancelLookMs = 100;

// A network transport on a thread of its own, which owns what the transport uses (the
// step holds copies), so that a cancelled send need not wait for it: the cancel ends the
// transport's request, and a call that the interrupt does not reach ends by its time-out.
struct TNetworkStep {
  std::function<int()> Step;
  std::shared_ptr<IProgressAlert> Progress;
  std::atomic<int> Result{srNotSent};
};

int RunWithCancel(TNetworkStep& step) {
  const TScopedSendCancel cancel(step.Progress ? step.Progress->CancelEvent() : nullptr);
  try {
    return step.Step();
  } catch (...) {
    return srNotSent;
  }
}

DWORD WINAPI RunNetworkStep(void* param) {
  const std::unique_ptr<std::shared_ptr<TNetworkStep>> step(static_cast<std::shared_ptr<TNetworkStep>*>(param));
  (*step)->Result = RunWithCancel(**step);
  return 0;
}

// Runs a network transport. While the progress window shows, the transport waits for the
// network on a thread of its own and this one, the window's, dispatches its messages: the
// window answers the user's cancel at once, and the send goes on without the transport.
int NetworkStep(const std::shared_ptr<IProgressAlert>& progress, std::function<int()> run) {
  const auto step = std::make_shared<TNetworkStep>();
  step->Step = std::move(run);
  step->Progress = progress;
  if (progress && progress->Window()) {
    auto* handOver = new std::shared_ptr<TNetworkStep>(step);
    if (const HANDLE thread = CreateThread(nullptr, 0, &RunNetworkStep, handOver, 0, nullptr)) {
      bool ended = WaitDispatching(thread, kCancelLookMs);
      while (!ended && !progress->Cancelled()) ended = WaitDispatching(thread, kCancelLookMs);
      CloseHandle(thread);
      return ended ? step->Result.load() : srNotSent;
    }
    delete handOver;
  }
  return RunWithCancel(*step);
}

bool AnyUpload(TISWSettings& settings) {
  return settings.GetUploadToFogBugz() || settings.GetUploadToBugZilla() || settings.GetUploadToMantis() ||
         settings.GetUploadToCustomScript();
}

// The send's fields: the extra fields and the mail's own.
std::shared_ptr<ISWFields> SendFields(TISWSettings& settings, const std::u16string& sender,
                                      const std::u16string& subject, const std::u16string& body,
                                      const std::u16string& recipients) {
  const std::shared_ptr<ISWFields> additional = settings.GetAdditionalFields();
  std::shared_ptr<ISWFields> fields = additional ? additional->Clone() : nullptr;
  if (!fields) {
    auto empty = std::make_shared<TISWFields>();
    empty->AcceptData();
    fields = empty;
  }
  const std::pair<std::u16string_view, const std::u16string*> mail[] = {
      {u"MailFrom", &sender}, {u"MailSubject", &subject}, {u"MailBody", &body}, {u"MailAddr", &recipients}};
  for (const auto& [name, value] : mail) {
    if (!value->empty()) fields->SetContent(name, *value);
  }
  return fields;
}

// topmost: the pause of parent's topmost state that lasts until the send is over (the
// send's own thread gets it from the caller's).
int SendHere(const std::u16string& report, const std::shared_ptr<IWzBitmap>& screenshot, HWND parent, bool inThread,
             const std::shared_ptr<TISWSettings>& settingsHeld, bool hidden, TTopmostPause& topmost) {
  TISWSettings& settings = *settingsHeld;
  TTempFolderHold hold;
  auto* exception = dynamic_cast<TISWException*>(&settings);
  const std::u16string recipients = settings.GetMailAddr();
  TPlaceholderValues values;
  values.ExceptClass = ReportFieldValue(report, u"exception class");
  values.ExceptMsg = ReportFieldValue(report, u"exception message");
  values.ErrorDetails = ReportSectionText(report, u"error details");
  values.BugReport = report;
  const std::u16string subject = settings.ExpandText(settings.GetMailSubject(), values);
  const std::u16string body = settings.ExpandText(settings.GetMailBody(), values);
  const std::u16string sender = ReportSender(settings.GetMailFrom(), recipients);

  TTransportSwitches on;
  on.Upload = AnyUpload(settings) && !settings.GetHttpServer().empty();
  on.SmtpServer = settings.GetMailAsSmtpServer();
  on.SmtpClient = settings.GetMailAsSmtpClient();
  on.HasRecipients = !recipients.empty();
  on.HasSmtpServer = !settings.GetSmtpServer().empty();
  on.Mapi = settings.GetMailViaMapi();
  on.Mailto = settings.GetMailViaMailto();
  on.Hidden = hidden;

  // A mail link carries no files: only the other transports get attachments.
  const bool attach = on.SmtpServer || on.SmtpClient || AnyUpload(settings) || on.Mapi;
  TPreparedAttachments prepared;
  TReportFile reportFile;
  std::u16string png;
  if (attach) {
    const std::u16string tempFolder = GetReportTempFolder();
    const std::shared_ptr<ISWAttachments> list = CreateAttachments();
    if (settings.GetAttachBugReport()) reportFile = AttachReportCopy(settings, exception, report, tempFolder, *list);
    if (screenshot) png = AttachScreenshot(settings, *screenshot, tempFolder, *list);
    if (const auto additional = settings.GetAdditionalAttachments()) AddListed(*additional, *list);
    prepared = PrepareAttachmentFiles(settings, *list, inThread, hidden, parent);
  }

  TTransportSteps steps;
  steps.ProbeWeb = [hidden] { return ProbeWebConnection(!hidden); };
  const std::shared_ptr<IProgressAlert> progress = prepared.Progress;
  steps.Upload = [&] {
    return NetworkStep(progress, [settingsHeld, report, sender, subject, body, recipients, prepared, hidden] {
      const std::shared_ptr<ISWFields> fields = SendFields(*settingsHeld, sender, subject, body, recipients);
      return UploadReport(*settingsHeld, report, sender, *fields, prepared, !hidden) ? srSent : srNotSent;
    });
  };
  const TSmtpSend mail = SmtpMail(sender, recipients, subject, body, prepared);
  // The SMTP transports answer whether the mail went.
  steps.SmtpDirect = [&] {
    return NetworkStep(progress, [settingsHeld, mail, progress] {
             return static_cast<int>(SendViaSmtp(mail, *settingsHeld, progress.get(), LookupMailExchangers));
           }) != 0;
  };
  steps.SmtpClient = [&] {
    return NetworkStep(progress, [settingsHeld, mail, progress] {
             return static_cast<int>(
                 SendViaSmtp(ThroughSmtpServer(mail, *settingsHeld), *settingsHeld, progress.get(), nullptr));
           }) != 0;
  };
  steps.Cancelled = [progress] { return progress && progress->Cancelled(); };
  steps.NetworkDone = [&](int result) {
    if (progress) progress->Close();
    // The mail program still reads the screenshot when it gets the report.
    if (!png.empty() && (result != srNotSent || !on.Mapi)) DeleteFileW(WidePtr(png));
  };
  const TMailProgram program = GetMailProgram();
  if (program.Mapi) {
    steps.Mapi = [&] { return program.Mapi(recipients, subject, body, hidden, parent, prepared.SendAs, prepared.Files); };
  }
  // A mail link only opens the user's compose window: nothing is delivered yet, and the
  // report's one copy would be the window's text, gone when the user closes it. The
  // window comes after the link returns and stays as long as the user likes: parent is
  // topmost again only once the user comes back to it.
  bool onlyComposed = false;
  if (program.Mailto) {
    steps.Mailto = [&] {
      reportFile.DeleteAfter = false;
      topmost.Pause(parent);
      topmost.UntilActivated();
      onlyComposed = program.Mailto(recipients, subject, attach ? report : body);
      return onlyComposed;
    };
  }
  steps.FailureMessage = [&] {
    const std::u16string message = settings.GetSendFailureMsg();
    MessageBoxW(parent, WidePtr(message), nullptr, MB_ICONERROR);
  };
  const int result = SendInOrder(on, steps);
  if (result != srSent || onlyComposed) return result;
  if (exception) exception->SetMailWasSent(true);
  if (reportFile.DeleteAfter && settings.GetDeleteBugReportFile()) {
    SetFileAttributesW(WidePtr(reportFile.Path), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(WidePtr(reportFile.Path));
  }
  return result;
}

DWORD WINAPI SendThreadProc(void* param) {
  std::unique_ptr<TSendRecord> record(static_cast<TSendRecord*>(param));
  try {
    SendHere(record->Report, record->Screenshot, nullptr, true, record->Settings, record->Hidden, record->Topmost);
  } catch (...) {
    // Out of memory: the send did not happen.
  }
  return 0;
}

}  // namespace

int SendReport(const std::u16string& report, std::shared_ptr<IWzBitmap> screenshot, HWND parent, HANDLE* threadOut,
               bool inThread, std::shared_ptr<TISWSettings> settings, bool sendInBackground, bool hidden) noexcept {
  if (threadOut) *threadOut = nullptr;
  try {
    if (report.empty() || !settings) return srNotSent;
    if (sendInBackground && !inThread && !LoaderLockBusy(250)) {
      auto record = std::make_unique<TSendRecord>(TSendRecord{report, screenshot, hidden, settings, {}});
      record->Topmost.Pause(parent);
      if (const HANDLE thread = CreateThread(nullptr, 0, &SendThreadProc, record.get(), 0, nullptr)) {
        record.release();
        NoteBackgroundSend(thread);
        if (threadOut) {
          *threadOut = thread;
        } else {
          CloseHandle(thread);
        }
        return srSent;
      }
    }
    TTopmostPause topmost;
    return SendHere(report, screenshot, parent, inThread, settings, hidden, topmost);
  } catch (...) {
    // Out of memory: a send that could not be made is one that did not happen.
    return srNotSent;
  }
}

}  // namespace palvetta
