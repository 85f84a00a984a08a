#include "crash/capture/win/exception_presenter.h"

#include <windows.h>

#include "crash/assistant/win/assistant_loader.h"
#include "crash/assistant/win/assistant_report.h"
#include "crash/assistant/win/form_cache_view.h"
#include "crash/assistant/win/wz_form.h"
#include "crash/capture/win/freeze_watcher.h"
#include "crash/capture/win/held_reports.h"
#include "crash/capture/win/process_exception.h"
#include "crash/capture/win/restart_close.h"
#include "crash/capture/win/run_handlers.h"
#include "crash/capture/win/send_save_actions.h"
#include "crash/capture/win/thread_pause.h"
#include "crash/delivery/win/mapi_mail.h"
#include "crash/delivery/win/report_print.h"
#include "crash/dialog/win/exception_box.h"
#include "crash/process/exception_times.h"
#include "crash/process/win/folders.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {
namespace {

// The exception's own assistant, shown without a parent; false when it has none.
bool ShowAssistant(const std::shared_ptr<TISWException>& exception) {
  const auto assistant = exception->GetAssistant(exception->GetShowAssistant());
  if (!assistant) return false;
  MessageBeep(MB_ICONHAND);
  if (assistant->ShowModal(nullptr) == nvmOk) {
    AssistantIntoReport(*assistant, *exception);
    FillFormCacheFrom(*exception, *assistant);
  }
  return true;
}

// Each show setting as its box; an assistant that does not exist shows the full box.
void ShowException(const std::shared_ptr<TISWException>& exception) {
  switch (exception->GetShowSetting()) {
    case ssAssistant:
      if (ShowAssistant(exception)) break;
      [[fallthrough]];
    case ssFullBox:
      RunExceptionBox(exception, bfFullBox, true);
      break;
    case ssDetailBox:
      RunExceptionBox(exception, bfDetailBox, true);
      break;
    case ssSimpleBox:
      RunExceptionBox(exception, bfSimpleBox, true);
      break;
    case ssNothing:
      break;
  }
}

// The exception's own work first, waiting for its send; then the other exceptions'
// reports, held or waiting behind it, which the end would take with it.
void RestartAfter(const std::shared_ptr<TISWException>& exception) {
  FinishPendingWork(exception, true);
  SaveReportsBeforeEnd();
  RestartProcess(L"", true);
}

void CloseAfter(const std::shared_ptr<TISWException>& exception) {
  FinishPendingWork(exception, true);
  SaveReportsBeforeEnd();
  TerminateWithExitCode();
}

// The complete report, with the screenshot when the settings append it.
void PrintExceptionReport(const std::shared_ptr<TISWException>& exception, HWND parent) {
  const std::u16string report = exception->GetBugReport(true, TISWException::kInfinite);
  const std::shared_ptr<IWzBitmap> screenshot = exception->GetAppendScreenShot() ? exception->GetScreenShot() : nullptr;
  PrintReport(report, screenshot, parent, exception.get());
}

void FireExceptionHandlers(const std::shared_ptr<TISWException>& exception) {
  bool handled = false;
  RunExceptHandlers(nullptr, heException, eaContinueApplication, handled, exception);
}

}  // namespace

TDecisionFacts DecisionFactsOf(TISWException& exception) {
  TDecisionFacts facts;
  facts.CanContinue = exception.GetCanContinue();
  facts.AutoClose = exception.GetAutoClose();
  facts.AutoRestart = exception.GetAutoRestart();
  facts.Times = ProcessExceptionTimes();
  facts.Now = SecondsNow();
  return facts;
}

void CarryOut(TISWException& exception, TAfterException decision) {
  switch (decision) {
    case TAfterException::Continue:
      break;
    case TAfterException::Restart:
      exception.RestartApplication(nullptr, false);
      break;
    case TAfterException::Close:
      exception.CloseApplication(nullptr, false);
      break;
  }
}

TExceptionActions PresenterActions() {
  TExceptionActions actions;
  actions.Show = &ShowException;
  actions.Restart = &RestartAfter;
  actions.Close = &CloseAfter;
  actions.RunActionHandlers = &RunActionHandlers;
  actions.RequestFreezeAnswer = &RequestFreezeAnswer;
  actions.SendReport = &SendFromBox;
  actions.SaveReport = &SaveFromBox;
  actions.PrintReport = &PrintExceptionReport;
  actions.FireHandlers = &FireExceptionHandlers;
  return actions;
}

void InstallExceptionPresenter() {
  SetExceptionActions(PresenterActions());
  // The user's mail program may need the main thread that the pause holds.
  SetMailMainThreadHold({&ReleaseMainThread, &HoldMainThread});
  InstallAssistantLoader();
}

}  // namespace palvetta
