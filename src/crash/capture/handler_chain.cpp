/*
 * Decides which registered handlers run in each pass and drives the passes of one offer.
 * WalkHandlers filters the slots by phase and sync and may stop at the first one that handles the
 * offer. RunHandlerPasses first runs a pass on the exception thread. It then hands off to the main
 * thread with a probe and a run, and falls back to a sync-failed pass on the calling thread when
 * the main thread is not reached.
 */
#include "crash/capture/handler_chain.h"

namespace palvetta {

bool SyncFitsPass(TSyncType sync, const THandlerPass& pass) noexcept {
  // The sync-failed pass takes only stTrySyncCallAlways, the main-thread pass takes both try-sync
  // kinds, and the plain pass takes only stDontSync.
  if (pass.SyncFailed) return sync == stTrySyncCallAlways;
  if (pass.CallSync) return sync == stTrySyncCallOnSuccess || sync == stTrySyncCallAlways;
  return sync == stDontSync;
}

bool WalkStopsWhenHandled(THandlerEvent event, TExceptPhase phase) noexcept {
  switch (event) {
    case heException:
      return phase != epPostProcessing && phase != epCompleteReport;
    case heAction:
      return true;
    case heHiddenException:
      return false;
  }
  // Reached only for a value outside the enum, which then stops the walk like the default case.
  return true;
}

namespace {

bool SlotFits(const THandlerSlot& slot, THandlerEvent event, TExceptPhase phase) noexcept {
  // Only exception handlers are matched by phase; other events ignore Phase.
  return event != heException || slot.Phase == phase;
}

}  // namespace

bool WalkHandlers(std::span<const THandlerSlot> slots, THandlerEvent event, TExceptPhase phase,
                  const THandlerPass& pass, bool& handled, const std::function<void(size_t, bool&)>& call) {
  const bool stops = WalkStopsWhenHandled(event, phase);
  bool called = false;
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!SlotFits(slots[i], event, phase) || !SyncFitsPass(slots[i].Sync, pass)) continue;
    call(i, handled);
    called = true;
    // Without stops, later slots still run and receive handled already set.
    if (handled && stops) break;
  }
  return called;
}

bool AnyMainThreadSlot(std::span<const THandlerSlot> slots, THandlerEvent event, TExceptPhase phase) noexcept {
  for (const THandlerSlot& slot : slots) {
    if (SlotFits(slot, event, phase) && slot.Sync != stDontSync) return true;
  }
  return false;
}

void RunHandlerPasses(const TOfferFacts& facts, IHandlerPasses& passes, bool& handled) {
  if (!facts.CallHandlers || !facts.HasHandlers) return;
  const bool ran = passes.InvokeHere(THandlerPass{}, handled);
  // The main thread is tried when the offer is still unhandled, or when no handler ran here at
  // all.
  if (handled && ran) return;
  if (!passes.MainThreadReachable() || !passes.HasMainThreadHandler()) return;
  // CallSync set, SyncFailed clear.
  THandlerPass pass{true, false};
  bool reached = false;
  // A frozen main thread cannot answer; asking it would only cost the probe's time.
  if (!facts.Frozen) {
    // The short-circuit calls ReleaseMainThread only when threads are suspended, and only a thread
    // that was released is held again.
    const bool released = facts.SuspendThreads && passes.ReleaseMainThread();
    // The run is sent only after the probe answers 777 within 1500 ms; any other answer to either
    // means not reached.
    reached = passes.SendToMainThread(true, kHandOffProbeMs, pass, handled) == kHandOffAnswer &&
              passes.SendToMainThread(false, kHandOffRunMs, pass, handled) == kHandOffAnswer;
    if (released) passes.HoldMainThread();
  }
  if (reached) return;
  pass.SyncFailed = true;
  // Only the stTrySyncCallAlways handlers run in this fallback.
  passes.InvokeHere(pass, handled);
}

}  // namespace palvetta
