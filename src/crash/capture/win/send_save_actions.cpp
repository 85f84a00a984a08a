/*
 * Implements the box's send and save and the automatic send. Both sends go through
 * SendKeepingThread, which replaces the exception's stored send thread with the one SendReport
 * hands back, so only the latest send is waited for.
 */
#include "crash/capture/win/send_save_actions.h"

#include "crash/capture/win/run_handlers.h"
#include "crash/delivery/win/report_save.h"
#include "crash/delivery/win/send_report.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {

namespace {

void SendKeepingThread(const std::shared_ptr<TISWException>& exception, const std::u16string& report, HWND parent,
                       bool background, bool hidden) {
  // The screenshot goes along only when the exception's AppendScreenShot setting is on.
  std::shared_ptr<IWzBitmap> screenshot = exception->GetAppendScreenShot() ? exception->GetScreenShot() : nullptr;
  // A send begun earlier is no longer followed.
  exception->SetSendThread(nullptr);
  HANDLE thread = nullptr;
  SendReport(report, std::move(screenshot), parent, &thread, false, exception, background, hidden);
  exception->SetSendThread(thread);
}

}  // namespace

void SendFromBox(const std::shared_ptr<TISWException>& exception, HWND parent) {
  SendKeepingThread(exception, exception->GetBugReport_(), parent, exception->GetSendInBackground(), false);
}

void SendAutomatically(const std::shared_ptr<TISWException>& exception, const std::u16string& report) {
  // When a handler takes the send over, the process stops here and eaSendBugReport3 is not
  // offered.
  if (RunActionHandlers(eaSendBugReport, nullptr, exception)) return;
  SendKeepingThread(exception, report, nullptr, true, kSilentAutoSend);
  RunActionHandlers(eaSendBugReport3, nullptr, exception);
}

void SaveFromBox(const std::shared_ptr<TISWException>& exception, HWND parent) {
  std::vector<std::u16string> tried;
  // tried collects the files the save attempted, for either message.
  if (SaveReportToFile(u"", exception->GetBugReport_(), parent, *exception, false, &tried)) {
    ShowReportSavedElsewhere(parent, tried);
  } else {
    ShowReportNotSaved(parent, tried);  // nothing when the user cancelled the dialog
  }
}

}  // namespace palvetta
