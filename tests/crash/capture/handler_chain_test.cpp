/*
 * Checks how exception and action handlers are chosen and run. SyncFitsPass matches a sync type to
 * a pass, and WalkHandlers calls the fitting slots in order and decides when to stop.
 * AnyMainThreadSlot tells whether a hand-off to the main thread is wanted, and RunHandlerPasses
 * orders the passes of one offer. That last one is driven through TFakePasses, which records every
 * step so that each case compares the whole sequence.
 */
#include "crash/capture/handler_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palvetta {
namespace {

// As the fake reads them, the first field asks for the main thread and the second marks that the
// hand-off failed.
constexpr THandlerPass kHerePass{false, false};
constexpr THandlerPass kMainPass{true, false};
constexpr THandlerPass kFallbackPass{true, true};

TEST(HandlerChainTest, EachSyncTypeRunsInItsPasses) {
  struct TCase {
    TSyncType Sync;
    bool Here;
    bool Main;
    bool Fallback;
  };
  // A type that does not sync runs only on the exception thread, and one that calls on success
  // runs only on the main thread. One that always calls also runs in the fallback after the
  // hand-off failed.
  const TCase cases[] = {
      {stDontSync, true, false, false},
      {stTrySyncCallOnSuccess, false, true, false},
      {stTrySyncCallAlways, false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sync);
    EXPECT_EQ(SyncFitsPass(c.Sync, kHerePass), c.Here);
    EXPECT_EQ(SyncFitsPass(c.Sync, kMainPass), c.Main);
    EXPECT_EQ(SyncFitsPass(c.Sync, kFallbackPass), c.Fallback);
  }
}

// Walks the slots, each handler noting its index and setting handled when its index is
// in setsHandled; returns the indexes called.
std::vector<size_t> Walk(const std::vector<THandlerSlot>& slots, THandlerEvent event, TExceptPhase phase,
                         const THandlerPass& pass, const std::vector<size_t>& setsHandled, bool& handled,
                         bool* anyCalled = nullptr) {
  std::vector<size_t> called;
  const bool any = WalkHandlers(slots, event, phase, pass, handled, [&](size_t index, bool& h) {
    called.push_back(index);
    // This only ever turns h on, so a handled state that was already set is kept.
    for (size_t s : setsHandled) h = h || s == index;
  });
  if (anyCalled) *anyCalled = any;
  return called;
}

TEST(HandlerChainTest, WalkStopsAfterTheFirstHandlerThatHandledExceptWhereAllMustRun) {
  const std::vector<THandlerSlot> exceptionSlots(3, THandlerSlot{stDontSync, epMainPhase});
  std::vector<THandlerSlot> phaseSlots;
  for (TExceptPhase phase : {epQuickFiltering, epMainPhase, epPostProcessing, epCompleteReport}) {
    phaseSlots.assign(3, THandlerSlot{stDontSync, phase});
    struct TCase {
      THandlerEvent Event;
      std::vector<size_t> Expected;
    };
    // Exceptions in the first two phases stop at the first handler that handled them. In
    // post-processing and in the complete report every handler runs, as happens for hidden
    // exceptions in all four phases, while actions stop in each phase.
    const bool allRun = phase == epPostProcessing || phase == epCompleteReport;
    const TCase cases[] = {
        {heException, allRun ? std::vector<size_t>{0, 1, 2} : std::vector<size_t>{0}},
        {heAction, {0}},
        {heHiddenException, {0, 1, 2}},
    };
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "event " << c.Event << ", phase " << phase);
      bool handled = false;
      EXPECT_EQ(Walk(phaseSlots, c.Event, phase, kHerePass, {0, 1, 2}, handled), c.Expected);
      EXPECT_TRUE(handled);
    }
  }
}

TEST(HandlerChainTest, WalkTakesOnlyTheSlotsOfThePassAndForExceptionsOfThePhase) {
  const std::vector<THandlerSlot> slots = {
      {stDontSync, epMainPhase},
      {stTrySyncCallOnSuccess, epMainPhase},
      {stTrySyncCallAlways, epMainPhase},
      {stDontSync, epQuickFiltering},
      {stTrySyncCallAlways, epPostProcessing},
  };
  struct TCase {
    const char* Label;
    THandlerEvent Event;
    THandlerPass Pass;
    std::vector<size_t> Expected;
  };
  // For exceptions on the main pass, slots 1 and 2 fit both by sync type and by phase, while slot
  // 4 fits by type but not by phase. Actions skip the phase check, so the same pass also takes
  // slot 4.
  const TCase cases[] = {
      {"exceptions here", heException, kHerePass, {0}},
      {"exceptions on the main thread", heException, kMainPass, {1, 2}},
      {"exceptions after the main thread failed", heException, kFallbackPass, {2}},
      {"actions ignore the phase", heAction, kHerePass, {0, 3}},
      {"actions on the main thread", heAction, kMainPass, {1, 2, 4}},
  };
  for (const TCase& c : cases) {
    bool handled = false;
    bool any = false;
    // No handler sets handled here, so every fitting slot is called and the walk reports that some
    // handler ran.
    EXPECT_EQ(Walk(slots, c.Event, epMainPhase, c.Pass, {}, handled, &any), c.Expected) << c.Label;
    EXPECT_TRUE(any) << c.Label;
    EXPECT_FALSE(handled) << c.Label;
  }
  bool handled = false;
  bool any = true;
  // No slot belongs to the complete-report phase, so nothing runs and the walk reports that none
  // did.
  EXPECT_TRUE(Walk(slots, heException, epCompleteReport, kHerePass, {}, handled, &any).empty());
  EXPECT_FALSE(any);
}

TEST(HandlerChainTest, MainThreadHandlersAreThoseOfTheEventsPhaseThatWantTheMainThread) {
  const std::vector<THandlerSlot> slots = {{stDontSync, epMainPhase}, {stTrySyncCallOnSuccess, epPostProcessing}};
  EXPECT_FALSE(AnyMainThreadSlot(slots, heException, epMainPhase));
  EXPECT_TRUE(AnyMainThreadSlot(slots, heException, epPostProcessing));
  // An action finds the post-processing slot that wants the main thread, because actions ignore
  // the phase.
  EXPECT_TRUE(AnyMainThreadSlot(slots, heAction, epMainPhase));
  EXPECT_FALSE(AnyMainThreadSlot({}, heAction, epMainPhase));
}

// The threads and the main thread's hand-off as a script: what each step answers, and
// the steps taken in order.
class TFakePasses : public IHandlerPasses {
 public:
  bool HereRuns = true;         // a handler runs in a pass on the exception thread
  bool HereHandles = false;     // ... and handles the offer
  bool MainHandles = false;     // a handler on the main thread handles it
  // Answers MainThreadReachable; false is the case labelled as having no handler window.
  bool Reachable = true;
  bool MainHandler = true;
  // Whether the main thread is held; ReleaseMainThread reports it and clears it, and
  // HoldMainThread sets it.
  bool Held = false;
  // The answers to the probe and to the run; anything other than kHandOffAnswer sends the offer on
  // to the fallback pass.
  intptr_t ProbeAnswer = kHandOffAnswer;
  intptr_t RunAnswer = kHandOffAnswer;
  std::vector<std::string> Steps;

  bool InvokeHere(const THandlerPass& pass, bool& handled) override {
    Steps.push_back(pass.SyncFailed ? "fallback" : pass.CallSync ? "here as main?" : "here");
    if (HereRuns && HereHandles) handled = true;
    return HereRuns;
  }
  bool MainThreadReachable() override { return Reachable; }
  bool HasMainThreadHandler() override { return MainHandler; }
  bool ReleaseMainThread() override {
    Steps.push_back("release");
    const bool was = Held;
    Held = false;
    return was;
  }
  void HoldMainThread() override {
    Steps.push_back("hold");
    Held = true;
  }
  intptr_t SendToMainThread(bool probe, uint32_t timeoutMs, const THandlerPass& pass, bool& handled) override {
    Steps.push_back(std::string(probe ? "probe " : "run ") + std::to_string(timeoutMs));
    // Only a main pass may be sent to the main thread; any other pass adds a step that no case
    // expects.
    if (!pass.CallSync || pass.SyncFailed) Steps.push_back("wrong pass");
    if (probe) return ProbeAnswer;
    if (RunAnswer == kHandOffAnswer && MainHandles) handled = true;
    return RunAnswer;
  }
};

TEST(HandlerChainTest, PassesOfAnOffer) {
  const std::string probe = "probe " + std::to_string(kHandOffProbeMs);
  const std::string run = "run " + std::to_string(kHandOffRunMs);
  struct TCase {
    const char* Label;
    TOfferFacts Facts;
    void (*Setup)(TFakePasses&);
    std::vector<std::string> Steps;
    bool Handled;
  };
  // As the case labels read them, the facts are in this order: handlers switched on, some handler
  // present, a freeze, and a suspending offer.
  const TOfferFacts normal{true, true, false, false};
  const TOfferFacts frozen{true, true, true, false};
  const TOfferFacts suspending{true, true, false, true};
  // The exception-thread pass runs first, and the offer ends there when a handler ran and handled
  // it. Otherwise the main thread is tried only if it is reachable and some handler wants it. A
  // freeze goes straight to the fallback. A suspending offer releases the main thread first and
  // holds it again after the run only if it was held. The probe and then the run must both answer
  // kHandOffAnswer, or else the fallback pass follows.
  const TCase cases[] = {
      {"handlers switched off", {false, true, false, false}, [](TFakePasses&) {}, {}, false},
      {"no handlers", {true, false, false, false}, [](TFakePasses&) {}, {}, false},
      {"handled here: done", normal, [](TFakePasses& f) { f.HereHandles = true; }, {"here"}, true},
      {"not handled: on to the main thread", normal, [](TFakePasses& f) { f.MainHandles = true; },
       {"here", probe, run}, true},
      {"none ran here: the main thread too", normal, [](TFakePasses& f) { f.HereRuns = false; },
       {"here", probe, run}, false},
      {"no handler window", normal, [](TFakePasses& f) { f.Reachable = false; }, {"here"}, false},
      {"no handler wants the main thread", normal, [](TFakePasses& f) { f.MainHandler = false; }, {"here"}, false},
      {"probe unanswered: fallback", normal, [](TFakePasses& f) { f.ProbeAnswer = 0; },
       {"here", probe, "fallback"}, false},
      {"probe answered otherwise: fallback", normal, [](TFakePasses& f) { f.ProbeAnswer = 1; },
       {"here", probe, "fallback"}, false},
      {"run unanswered: fallback", normal, [](TFakePasses& f) { f.RunAnswer = 0; },
       {"here", probe, run, "fallback"}, false},
      {"a freeze never asks the main thread", frozen, [](TFakePasses&) {}, {"here", "fallback"}, false},
      {"suspending: a held main thread is let go and held again", suspending,
       [](TFakePasses& f) { f.Held = true; }, {"here", "release", probe, run, "hold"}, false},
      {"suspending: a main thread not held stays so", suspending, [](TFakePasses&) {},
       {"here", "release", probe, run}, false},
      {"suspending, frozen: nothing to let go", {true, true, true, true}, [](TFakePasses& f) { f.Held = true; },
       {"here", "fallback"}, false},
  };
  for (const TCase& c : cases) {
    TFakePasses passes;
    c.Setup(passes);
    bool handled = false;
    RunHandlerPasses(c.Facts, passes, handled);
    EXPECT_EQ(passes.Steps, c.Steps) << c.Label;
    EXPECT_EQ(handled, c.Handled) << c.Label;
  }
}

TEST(HandlerChainTest, AnOfferHandledBeforeStillGoesToTheMainThreadWhenNoHandlerRanHere) {
  TFakePasses passes;
  passes.HereRuns = false;
  // A handled flag that starts true does not end the offer when no handler ran here: the here
  // pass, the probe and the run all still follow.
  bool handled = true;  // hidden exceptions start as handled
  RunHandlerPasses({true, true, false, false}, passes, handled);
  EXPECT_EQ(passes.Steps.size(), 3u);
  EXPECT_TRUE(handled);
}

}  // namespace
}  // namespace palvetta
