#include "crash/capture/win/exception_presenter.h"

#include <windows.h>

#include "crash/capture/win/freeze_watcher.h"
#include "crash/capture/win/process_exception.h"
#include "crash/capture/win/restart_close.h"
#include "crash/capture/win/run_handlers.h"
#include "crash/dialog/box_message.h"
#include "crash/dialog/win/exception_box.h"
#include "crash/process/exception_times.h"
#include "crash/process/win/folders.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {
namespace {

// The program file's name without folder and extension: the simple box's title.
std::u16string ProgramTitle() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::u16string name(reinterpret_cast<const char16_t*>(path), length);
  const size_t slash = name.find_last_of(u"\\/");
  if (slash != std::u16string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) name.erase(dot);
  return name;
}

std::u16string BoxText(TISWException& exception) {
  if (exception.GetExceptType() == etFrozen) return exception.GetFrozenMsg();
  const std::u16string message = exception.GetExceptMessage();
  // A system's message runs its sentences together; a program's own is shown as written.
  return exception.GetExceptObject() ? message : SentencesOnLines(message);
}

void ShowException(const std::shared_ptr<TISWException>& exception) {
  if (exception->GetShowSetting() == ssNothing) return;
  // The box's one button continues when the exception can, else closes: the decision
  // below says the same, and adds what the settings make due.
  RunSimpleBox(BoxText(*exception), ProgramTitle(), exception->GetCanContinue(), true, exception->GetOkBtnCaption());
  CarryOut(*exception, DecisionAfterBox(DecisionFactsOf(*exception)));
}

void RestartAfter(const std::shared_ptr<TISWException>& exception) {
  FinishPendingWork(exception);
  RestartProcess(L"", true);
}

void CloseAfter(const std::shared_ptr<TISWException>& exception) {
  FinishPendingWork(exception);
  TerminateWithExitCode();
}

}  // namespace

TDecisionFacts DecisionFactsOf(TISWException& exception) {
  TDecisionFacts facts;
  facts.CanContinue = exception.GetCanContinue();
  facts.AutoClose = exception.GetAutoClose();
  facts.AutoRestart = exception.GetAutoRestart();
  facts.RestartButtonVisible = exception.GetRestartBtnVisible();
  facts.CloseButtonVisible = exception.GetCloseBtnVisible();
  facts.Times = ProcessExceptionTimes();
  facts.Now = SecondsNow();
  return facts;
}

void CarryOut(TISWException& exception, TAfterException decision) {
  switch (decision) {
    case TAfterException::Continue:
      break;
    case TAfterException::Restart:
      exception.RestartApplication();
      break;
    case TAfterException::Close:
      exception.CloseApplication();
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
  return actions;
}

void InstallExceptionPresenter() { SetExceptionActions(PresenterActions()); }

}  // namespace palvetta
