#include "crash/capture/win/send_save_actions.h"

#include "crash/delivery/win/report_save.h"
#include "crash/delivery/win/send_report.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {

void SendFromBox(const std::shared_ptr<TISWException>& exception, HWND parent) {
  const std::u16string report = exception->GetBugReport_();
  std::shared_ptr<IWzBitmap> screenshot = exception->GetAppendScreenShot() ? exception->GetScreenShot() : nullptr;
  // A send begun earlier is no longer followed.
  exception->SetSendThread(nullptr);
  HANDLE thread = nullptr;
  SendReport(report, std::move(screenshot), parent, &thread, false, exception, exception->GetSendInBackground(),
             false);
  exception->SetSendThread(thread);
}

void SaveFromBox(const std::shared_ptr<TISWException>& exception, HWND parent) {
  SaveReportToFile(u"", exception->GetBugReport_(), parent, *exception, false);
}

}  // namespace palvetta
