#include "crash/capture/win/process_exception.h"

#include "crash/capture/exception_filters.h"
#include "crash/capture/win/exception_presenter.h"
#include "crash/capture/win/freeze_watcher.h"
#include "crash/capture/win/handler_registry.h"
#include "crash/capture/win/held_reports.h"
#include "crash/capture/win/inner_exceptions.h"
#include "crash/capture/win/run_handlers.h"
#include "crash/capture/win/send_save_actions.h"
#include "crash/capture/win/thread_pause.h"
#include "crash/delivery/win/background_sends.h"
#include "crash/delivery/win/report_save.h"
#include "crash/process/exception_times.h"
#include "crash/process/win/folders.h"
#include "crash/process/win/process_facts.h"
#include "crash/process/win/process_start.h"
#include "crash/report/win/step_guard.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"

namespace palvetta {
namespace {

// The local time of a system time; false when there is none (0) or it does not convert.
bool LocalTimeOf(const FILETIME& time, SYSTEMTIME& local) {
  if (time.dwHighDateTime == 0 && time.dwLowDateTime == 0) return false;
  SYSTEMTIME universal{};
  return FileTimeToSystemTime(&time, &universal) && SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
}

// The fault's time in the seconds of the exception times' record; now when its thread
// noted none.
int64_t FaultSeconds(const TExceptionRequest& request) {
  const FILETIME& time = request.FaultTime;
  return time.dwHighDateTime == 0 && time.dwLowDateTime == 0 ? SecondsNow() : SecondsOf(time);
}

std::shared_ptr<TISWSettings> SettingsOfException(const void* address) {
  if (auto settings = SettingsOfAddress(address)) return settings;
  return MainModuleSettings(0);
}

TExceptionFacts FactsOf(const TExceptionRequest& request) {
  TExceptionFacts facts;
  facts.Type = request.Type;
  facts.Object = request.Object;
  facts.ObjectType = request.ObjectType;
  facts.Address = request.Address;
  facts.Record = request.Record;
  facts.HasRecord = request.HasRecord;
  if (request.Context) {
    facts.Context = *request.Context;
    facts.HasContext = true;
  }
  facts.Source = request.Source;
  facts.RelatedObject = request.RelatedObject;
  facts.Package = request.Package;
  if (request.PreparedStack) {
    facts.PreparedStack.assign(request.PreparedStack, request.PreparedStack + request.PreparedCount);
  }
  facts.StackPointer = request.StackPointer;
  facts.FramePointer = request.FramePointer;
  facts.CrashedThreadId = request.ThreadId;
  facts.CanContinue = request.CanContinue;
  facts.Inner = InnerExceptionsOf(request.Inner, request.Object);
  facts.MainThreadId = MainThreadId();
  // The fault's own time when its thread noted it, else now.
  const int64_t counterMs = request.FaultCounterMs ? request.FaultCounterMs : PerformanceMsNow();
  if (const int64_t start = ProgramStartMs()) facts.ProgramUpTimeMs = counterMs - start;
  if (request.FaultTickMs) facts.SystemUpTimeMs = static_cast<int64_t>(request.FaultTickMs);
  facts.HasTime = LocalTimeOf(request.FaultTime, facts.Time);
  return facts;
}

std::shared_ptr<TISWException> CreateException(const TExceptionRequest& request) {
  const auto settings = SettingsOfException(request.Address);
  if (!settings) return nullptr;
  auto exception = CreateSWException(FactsOf(request), settings);
  const TFilterOutcome filtered = ApplyExceptionFilters(FilterRulesOf(*exception), request.ObjectType);
  exception->SetCreateBugReport(filtered.CreateBugReport);
  exception->SetCreateScreenShot(filtered.CreateScreenShot);
  exception->SetAppendScreenShot(filtered.CreateScreenShot);
  exception->SetCallHandlers(filtered.CallHandlers);
  exception->SetSuspendThreads(filtered.SuspendThreads);
  exception->SetShowSetting(filtered.ShowSetting);
  exception->SetShowAssistant(filtered.Assistant);
  return exception;
}

// Once the report is complete: the automatic actions that need the whole report.
void RunAutoActions(bool complete, const std::u16string& bugReport, TISWException& exception) {
  if (!complete || !exception.FirstCompleteCallback()) return;
  if (exception.GetAutoSend() && !bugReport.empty()) SendAutomatically(exception.shared_from_this(), bugReport);
  if (exception.GetAutoClipboard() && !bugReport.empty()) PutTextOnClipboard(bugReport);
}

TExceptAction ActionOf(TAfterException decision) {
  switch (decision) {
    case TAfterException::Restart:
      return eaRestartApplication;
    case TAfterException::Close:
      return eaCloseApplication;
    case TAfterException::Continue:
      break;
  }
  return eaContinueApplication;
}

// The settings' automatic decision, unless the presenter's box already let the user
// decide on an exception that can go on. The action handlers are told of it; they cannot
// change it.
void DecideAutomatically(const std::shared_ptr<TISWException>& exception) {
  if (exception->GetShowSetting() != ssNothing && exception->GetCanContinue()) return;
  const TAfterException decision = AutomaticDecision(DecisionFactsOf(*exception));
  RunGuarded([&] { RunActionHandlers(ActionOf(decision), nullptr, exception); });
  CarryOut(*exception, decision);
}

void OfferToHandlers(const std::shared_ptr<TISWException>& exception, THandlerEvent event, bool& handled) {
  RunGuarded([&] { RunExceptHandlers(nullptr, event, eaContinueApplication, handled, exception); });
}

// The reporter's own fault shows nothing (the faulty window may be the box), pauses
// nothing and takes no picture of the reporter's windows; its report is saved as any.
// So is a waiting request's at the process's end: the screen is no longer the fault's.
void Quiet(TISWException& exception) {
  exception.SetShowSetting(ssNothing);
  exception.SetSuspendThreads(false);
  exception.SetCreateScreenShot(false);
  exception.SetAppendScreenShot(false);
}

// Only the threads of the program that carries the reporter are paused.
bool ReporterInProgram() { return OwnModule() == GetModuleHandleW(nullptr); }

}  // namespace

void AutoSaveIfDue(TISWException& exception, bool afterSending) noexcept {
  RunGuarded([&] {
    if (!exception.GetAutoSave() || !exception.GetCreateBugReport()) return;
    if (exception.GetAutoSaveIfNotSent() && (!afterSending || exception.GetMailWasSent())) return;
    if (!exception.FirstAutoSave()) return;
    const std::u16string report = exception.GetBugReport_();
    if (report.empty()) return;
    // A handler may take the saving over; the others learn that it was saved.
    const auto self = exception.shared_from_this();
    if (RunActionHandlers(eaSaveBugReport, nullptr, self)) return;
    // A report that no file takes is not lost without a word.
    std::vector<std::u16string> tried;
    if (!SaveReportToFile(u"", report, nullptr, exception, true, &tried)) ShowReportNotSaved(nullptr, tried);
    RunActionHandlers(eaSaveBugReport3, nullptr, self);
  });
}

void FinishPendingWork(const std::shared_ptr<TISWException>& exception, bool waitForSending) noexcept {
  if (!exception) return;
  RunGuarded([&] {
    if (exception->GetCreateBugReport() && CompleteReportWanted(*exception)) exception->GetBugReport_();
  });
  // When the process ends, the save that asks whether the mail went out waits for the
  // send: asked earlier, a background send still running counts as not sent, and the
  // save's exclusive hold on the report file keeps the send from attaching it. A send the
  // network holds longer counts as not sent: its report is saved.
  if (waitForSending) exception->WaitForSendThread(BackgroundSendWaitMs());
  AutoSaveIfDue(*exception, true);
}

void ProcessException(const TExceptionRequest& request) noexcept {
  // The reporter's own fault comes while an exception's files may be in use.
  if (!request.ReporterFault) RunGuarded([] { DeleteReportTempFolder(); });
  std::shared_ptr<TISWException> exception;
  if (!RunGuarded([&] { exception = CreateException(request); }) || !exception) return;
  // Until its processing ends, the process's ways out save its report; one that took the
  // request over first saves it itself.
  const THeldReport held(exception, request);
  if (held.TakenOver()) return;
  if (request.ReporterFault) RunGuarded([&] { Quiet(*exception); });
  // A hidden exception is reported only when one of its handlers asks for it.
  bool handled = false;
  RunGuarded([&] {
    exception->SetPhase(epQuickFiltering);
    if (exception->GetExceptType() == etHidden) {
      handled = true;
      OfferToHandlers(exception, heHiddenException, handled);
    } else if (!request.ReporterFault) {
      NoteExceptionTime(FaultSeconds(request));
    }
  });
  if (!handled) OfferToHandlers(exception, heException, handled);
  bool paused = false;
  RunGuarded([&] { exception->SetPhase(epMainPhase); });
  if (!handled) {
    RunGuarded([&] {
      if (exception->GetExceptType() != etFrozen && exception->GetSuspendThreads() && ReporterInProgram()) {
        paused = true;
        PauseOtherThreads(true, exception->GetCompleteThreadId());
      }
    });
    RunGuarded([&] {
      // The screen is copied on a thread of its own while the report is set up and the
      // completion's thread traces; the copy is waited for before any window of the
      // reporter shows (a completion that runs here waits for it before its box).
      if (exception->GetCreateScreenShot()) exception->StartScreenShot();
      if (exception->GetCreateBugReport()) exception->StartCompletion();
      exception->GetScreenShot();
    });
    OfferToHandlers(exception, heException, handled);
  }
  RunGuarded([&] { exception->SetPhase(epPostProcessing); });
  if (!handled) OfferToHandlers(exception, heException, handled);
  bool continuable = true;
  RunGuarded([&] { continuable = exception->GetCanContinue(); });
  if (!handled) {
    RunGuarded([&] {
      if (exception->GetAutoSave() || exception->GetAutoSend() || exception->GetAutoClipboard()) {
        exception->RegisterBugReportCallback(&RunAutoActions, true);
      }
    });
    RunGuarded([&] { exception->Show(); });
  }
  if ((!handled || !continuable) && !request.ReporterFault) RunGuarded([&] { DecideAutomatically(exception); });
  if (!handled) FinishPendingWork(exception, false);
  ResetFreezeMisses();
  if (paused) RunGuarded([] { PauseOtherThreads(false, 0); });
  RunGuarded([&] { exception.reset(); });
}

void SaveWithoutShowing(const TExceptionRequest& request) noexcept {
  std::shared_ptr<TISWException> exception;
  if (!RunGuarded([&] { exception = CreateException(request); }) || !exception) return;
  bool hidden = true;
  RunGuarded([&] {
    Quiet(*exception);
    // A hidden exception is reported only when its handlers ask, and they are not asked.
    hidden = exception->GetExceptType() == etHidden;
    if (!hidden) NoteExceptionTime(FaultSeconds(request));
  });
  if (!hidden) {
    RunGuarded([&] {
      if (exception->GetCreateBugReport()) exception->StartCompletion();
    });
    FinishPendingWork(exception, false);
  }
  RunGuarded([&] { exception.reset(); });
}

}  // namespace palvetta
