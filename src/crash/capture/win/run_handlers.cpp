#include "crash/capture/win/run_handlers.h"

#include "crash/capture/win/handler_registry.h"
#include "crash/capture/win/main_thread_handoff.h"
#include "crash/capture/win/thread_pause.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {
namespace {

class TRegisteredPasses final : public IHandlerPasses {
 public:
  explicit TRegisteredPasses(TFireHandlersParams& params) : FParams(params) {}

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
  intptr_t SendToMainThread(bool probe, uint32_t timeoutMs, const THandlerPass& pass, bool& handled) override {
    Use(pass, handled);
    const intptr_t answer = SendFireHandlers(probe, timeoutMs, &FParams);
    handled = FParams.Handled;
    return answer;
  }

 private:
  void Use(const THandlerPass& pass, bool handled) {
    FParams.CallSync = pass.CallSync;
    FParams.SyncFailed = pass.SyncFailed;
    FParams.Handled = handled;
  }

  TFireHandlersParams& FParams;
};

bool EndsTheProcess(THandlerEvent event, TExceptAction action) {
  return event == heAction && (action == eaRestartApplication || action == eaCloseApplication);
}

}  // namespace

void RunExceptHandlers(HWND, THandlerEvent event, TExceptAction action, bool& handled,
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
}

bool RunActionHandlers(TExceptAction action, HWND owner, const std::shared_ptr<TISWException>& exception) {
  bool handled = false;
  RunExceptHandlers(owner, heAction, action, handled, exception);
  return handled;
}

}  // namespace palvetta
