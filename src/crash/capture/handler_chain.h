#pragma once
// The rules of the handler chain: which registered handlers run in which pass, when a
// walk over them stops, and the passes one offer makes, on the exception thread and,
// through a hand-off answered with 777, on the main thread. The threads, windows and
// handler lists themselves are the Windows half's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "crash/process/crash_types.h"

namespace palvetta {

// Where a handler wants to run.
enum TSyncType : int32_t {
  stDontSync,              // on the exception thread
  stTrySyncCallOnSuccess,  // on the main thread; skipped when it cannot be reached
  stTrySyncCallAlways,     // on the main thread, else on the exception thread
};

// The kind of handlers an offer goes to.
enum THandlerEvent : int32_t {
  heException = 0,
  heAction = 1,
  heHiddenException = 2,
};

// The main thread acknowledges each hand-off message with this answer.
inline constexpr intptr_t kHandOffAnswer = 777;
// How long the main thread has to answer the probe, and (practically no limit) the run.
inline constexpr uint32_t kHandOffProbeMs = 1500;
inline constexpr uint32_t kHandOffRunMs = 0x7FFFFFFE;

// One pass over the handlers: on the exception thread (neither flag), on the main thread
// (CallSync), or on the exception thread after the main thread could not be reached
// (CallSync and SyncFailed).
struct THandlerPass {
  bool CallSync = false;
  bool SyncFailed = false;
};

bool SyncFitsPass(TSyncType sync, const THandlerPass& pass) noexcept;

// Whether a walk over handlers of the event stops once one says it handled the offer:
// hidden-exception handlers all run, and so do exception handlers in the phases after
// the decision is made (post-processing and the complete report).
bool WalkStopsWhenHandled(THandlerEvent event, TExceptPhase phase) noexcept;

// A registered handler as the walk sees it.
struct THandlerSlot {
  TSyncType Sync = stDontSync;
  TExceptPhase Phase = epNotHandledYet;  // exception handlers only: the phase they are for
};

// Calls call(index, handled) for every slot that runs in this pass, in the slots' order:
// its sync fits the pass and, for exception handlers, its phase is the exception's.
// Returns whether any was called.
bool WalkHandlers(std::span<const THandlerSlot> slots, THandlerEvent event, TExceptPhase phase,
                  const THandlerPass& pass, bool& handled, const std::function<void(size_t, bool&)>& call);

// Whether a slot that runs on the main thread fits the event and phase.
bool AnyMainThreadSlot(std::span<const THandlerSlot> slots, THandlerEvent event, TExceptPhase phase) noexcept;

// What an offer's passes need of the threads and windows.
class IHandlerPasses {
 public:
  virtual ~IHandlerPasses() = default;
  // Runs the handlers of the pass on the calling thread; whether any was called.
  virtual bool InvokeHere(const THandlerPass& pass, bool& handled) = 0;
  // The main thread has a handler window to take the hand-off.
  virtual bool MainThreadReachable() = 0;
  virtual bool HasMainThreadHandler() = 0;
  // Lets a main thread held by the pause go; whether it was held.
  virtual bool ReleaseMainThread() = 0;
  virtual void HoldMainThread() = 0;
  // Sends the hand-off message to the main thread (probe: only asks whether it answers;
  // else it runs the pass there, updating handled) and returns its answer, 0 when none
  // came within the time.
  virtual intptr_t SendToMainThread(bool probe, uint32_t timeoutMs, const THandlerPass& pass, bool& handled) = 0;
};

struct TOfferFacts {
  bool CallHandlers = true;  // the exception's call-handlers switch
  bool HasHandlers = false;  // handlers of the event are registered
  bool Frozen = false;       // a freeze: the main thread cannot answer anyway
  bool SuspendThreads = false;
};

// Offers the event to the handlers: a pass on the calling (exception) thread; when the
// offer is still not handled or no handler ran there and handlers want the main thread, a
// pass there (never for a freeze); when that fails, a pass for the handlers that also
// take the exception thread.
void RunHandlerPasses(const TOfferFacts& facts, IHandlerPasses& passes, bool& handled);

}  // namespace palvetta
