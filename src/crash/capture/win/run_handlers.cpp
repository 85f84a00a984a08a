/*
 * Offers an exception, or a user's action on it, to the registered handlers. RunExceptHandlers
 * fills one TFireHandlersParams and wraps it in TRegisteredPasses, and RunHandlerPasses then uses
 * the facts gathered here to decide which passes run on this thread and which go to the main
 * thread. Each pass writes the caller's handled flag into the shared params before it runs and
 * reads it back afterwards, so the flag carries from pass to pass. When no handler took an action
 * that came from a window, the send, save or print assistant is shown, and a confirmed assistant
 * leads to the action's second stage.
 */
#include "crash/capture/win/run_handlers.h"

#include "crash/assistant/win/assistant_report.h"
#include "crash/assistant/win/form_cache_view.h"
#include "crash/assistant/win/wz_form.h"
#include "crash/capture/win/handler_registry.h"
#include "crash/capture/win/main_thread_handoff.h"
#include "crash/capture/win/thread_pause.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {
namespace {

// Holds a reference to the caller's params, so it must not outlive them.
class TRegisteredPasses final : public IHandlerPasses {
 public:
  explicit TRegisteredPasses(TFireHandlersParams& params) : FParams(params) {}

  // The return value says whether any handler was called; the handled outcome comes back through
  // handled instead.
  bool InvokeHere(const THandlerPass& pass, bool& handled) override {
    Use(pass, handled);
    const bool any = InvokeHandlerArray(FParams);
    handled = FParams.Handled;
    return any;
  }
  bool MainThreadReachable() override { return MainThreadHandOffReady(); }
  bool HasMainThreadHandler() override { return palvetta::HasMainThreadHandler(FParams); }
  bool ReleaseMainThread() override { return palvetta::ReleaseMainThread(); }
  void HoldMainThread() override { palvetta::HoldMainThread(); }
  // A pointer to the same params is sent to the main thread, so what the handlers write there is
  // read back into handled.
  intptr_t SendToMainThread(bool probe, uint32_t timeoutMs, const THandlerPass& pass, bool& handled) override {
    Use(pass, handled);
    const intptr_t answer = SendFireHandlers(probe, timeoutMs, &FParams);
    handled = FParams.Handled;
    return answer;
  }

 private:
  // Runs before every pass, so each one starts from the latest handled state and the pass's own
  // sync flags.
  void Use(const THandlerPass& pass, bool handled) {
    FParams.CallSync = pass.CallSync;
    FParams.SyncFailed = pass.SyncFailed;
    FParams.Handled = handled;
  }

  TFireHandlersParams& FParams;
};

// Only closing and restarting on an action end the process; every other event or action leaves it
// running.
bool EndsTheProcess(THandlerEvent event, TExceptAction action) {
  return event == heAction && (action == eaRestartApplication || action == eaCloseApplication);
}

// The assistant that asks the user before a send, save or print; none for other actions.
std::shared_ptr<IWzAssistant> AssistantOf(TExceptAction action, TISWException& exception) {
  switch (action) {
    case eaSendBugReport: return exception.GetAssistant(exception.GetSendAssistant());
    case eaSaveBugReport: return exception.GetAssistant(exception.GetSaveAssistant());
    case eaPrintBugReport: return exception.GetAssistant(exception.GetPrintAssistant());
    default: return nullptr;
  }
}

// The second stage of an action, which offers no assistant.
TExceptAction SecondStage(TExceptAction action) {
  switch (action) {
    case eaSendBugReport: return eaSendBugReport2;
    case eaSaveBugReport: return eaSaveBugReport2;
    default: return eaPrintBugReport2;
  }
}

// Runs the assistant owned by the owner window (a topmost owner steps back meanwhile);
// true when the user cancelled it, which takes the action as handled.
bool RunAssistant(IWzAssistant& assistant, HWND owner, TISWException& exception) {
  const bool topmost = (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  if (topmost) SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
  const TWzModalResult result = assistant.ShowModal(owner);
  if (topmost) SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, kKeep);
  if (result == nvmOk) AssistantIntoReport(assistant, exception);
  // Filled whether or not the user confirmed.
  FillFormCacheFrom(exception, assistant);
  return result != nvmOk;
}

}  // namespace

void RunExceptHandlers(HWND owner, THandlerEvent event, TExceptAction action, bool& handled,
                       const std::shared_ptr<TISWException>& exception) {
  if (!exception) return;
  // Before the process ends, what waits for the complete report gets it.
  if (EndsTheProcess(event, action) && CompleteReportWanted(*exception)) exception->GetBugReport_();
  TFireHandlersParams params;
  params.EventType = event;
  params.Action = action;
  params.Exc = exception;
  params.Handled = handled;
  TRegisteredPasses passes(params);
  TOfferFacts facts;
  facts.CallHandlers = exception->GetCallHandlers();
  facts.HasHandlers = HasHandlers(event);
  facts.Frozen = exception->GetExceptType() == etFrozen;
  facts.SuspendThreads = exception->GetSuspendThreads();
  RunHandlerPasses(facts, passes, handled);
  if (handled || event != heAction || !owner) return;
  const auto assistant = AssistantOf(action, *exception);
  if (!assistant) return;
  // A cancel counts as handled, so the second stage runs only after OK. For example, a confirmed
  // eaSaveBugReport becomes eaSaveBugReport2, for which AssistantOf returns no assistant, so the
  // recursion stops after one level.
  handled = RunAssistant(*assistant, owner, *exception);
  if (!handled) RunExceptHandlers(owner, event, SecondStage(action), handled, exception);
}

bool RunActionHandlers(TExceptAction action, HWND owner, const std::shared_ptr<TISWException>& exception) {
  bool handled = false;
  RunExceptHandlers(owner, heAction, action, handled, exception);
  return handled;
}

}  // namespace palvetta
