// The stack tracer's analysis of captured candidates, on a synthetic program.
#include "crash/stack/stack_tracer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "synthetic_program.h"

namespace palvetta {
namespace {

using P = TSyntheticProgram;

// Each Trace call writes into the one shared Request and runs the one Tracer. A flag a test sets
// therefore stays for its later calls, and the Tracer keeps what it has analysed from one call to
// the next.
class StackTracerTest : public ::testing::Test {
 protected:
  // The default current address lies inside Leaf, so Leaf() heads every result although no
  // candidate names it.
  TTraceResult Trace(const std::vector<TStackCandidate>& collected, uint64_t current = P::kLeafInside) {
    Request.Collected = collected;
    Request.CurrentAddress = current;
    return Tracer.Trace(Request, Program.Sources());
  }
  // Names come innermost first, the reverse of the collected candidates, which are listed
  // outermost first.
  static std::vector<std::string> Names(const TTraceResult& result) {
    std::vector<std::string> names;
    for (const TStackItem& item : result.Stack.Items) names.push_back(item.FunctionName);
    return names;
  }
  using Names_t = std::vector<std::string>;

  TSyntheticProgram Program;
  TStackTracer Tracer;
  TTraceRequest Request;
};

// All candidates here are marked true. The frame above the current one is reported at its call
// instruction kInner rather than at kInnerReturn. Its relLine holds the plain line, 40, because no
// relative lines were asked for. Location and InnermostAddr are the current address, and
// FunctionStart is Leaf's start.
TEST_F(StackTracerTest, ExactFramesAreNamedWithTheirCallsAndLines) {
  const TTraceResult result =
      Trace({Slot(P::kMainReturn, true), Slot(P::kWorkReturn, true), Slot(P::kInnerReturn, true)});
  SCOPED_TRACE(result.Stack.Text);
  EXPECT_EQ(Names(result), (Names_t{"Leaf()", "Inner()", "Work()", "Main()"}));
  ASSERT_EQ(result.Stack.Items.size(), 4u);
  EXPECT_EQ(result.Stack.Items[0].Addr, P::kLeafInside);
  EXPECT_EQ(result.Stack.Items[1].Addr, P::kInner);  // the call instruction, not the return address
  EXPECT_EQ(result.Stack.Items[1].ModuleName, "program.exe");
  EXPECT_EQ(result.Stack.Items[1].UnitName, "program.cpp");
  EXPECT_EQ(result.Stack.Items[1].relLine, 40);
  EXPECT_EQ(result.InnermostAddr, P::kLeafInside);
  EXPECT_EQ(result.FunctionStart, P::kLeaf);
  EXPECT_EQ(result.Location, P::kLeafInside);
  EXPECT_TRUE(result.Stack.HasLines);
}

TEST_F(StackTracerTest, ScannedStretchKeepsTheLinkedChainAndDropsStaleFrames) {
  // Between the outermost anchor and the current address only the scan speaks: Decoy's
  // return address is a real call site, but no call of Work's chain leads to it.
  const std::vector<TStackCandidate> collected = {Slot(P::kMainReturn, true), Slot(P::kWorkReturn),
                                                  Slot(P::kDecoyReturn), Slot(P::kInnerReturn)};
  const TTraceResult chosen = Trace(collected);
  SCOPED_TRACE(chosen.Stack.Text);
  EXPECT_EQ(Names(chosen), (Names_t{"Leaf()", "Inner()", "Work()", "Main()"}));

  // Turning chain selection off keeps every accepted candidate, so Decoy's real but unlinked call
  // site shows up as a frame.
  Request.NoChainSelection = true;
  EXPECT_EQ(Names(Trace(collected)), (Names_t{"Leaf()", "Inner()", "Decoy()", "Work()", "Main()"}));
}

TEST_F(StackTracerTest, TheChainThroughKnownFunctionsBeatsOneThroughAnUnknownCall) {
  // Dispatch called Indirect (which called something through a register) before it called
  // Work, and left that stretch in its own frame, outside its call of Work: both stretches
  // link Starter's frame to the current address, but only one through functions whose
  // calls are known. The other comes first, so only its lower quality rules it out.
  const std::vector<TStackCandidate> collected = {
      Slot(P::kStarterReturn, true), Slot(P::kDispatchIndirectReturn), Slot(P::kIndirectReturn),
      Slot(P::kDispatchWorkReturn),  Slot(P::kWorkReturn),              Slot(P::kInnerReturn)};
  const TTraceResult chosen = Trace(collected);
  SCOPED_TRACE(chosen.Stack.Text);
  EXPECT_EQ(Names(chosen), (Names_t{"Leaf()", "Inner()", "Work()", "Dispatch()", "Starter()"}));

  // Without selection both stretches stay, so Dispatch appears twice with Indirect between its two
  // calls.
  Request.NoChainSelection = true;
  EXPECT_EQ(Names(Trace(collected)),
            (Names_t{"Leaf()", "Inner()", "Work()", "Dispatch()", "Indirect()", "Dispatch()", "Starter()"}));
}

// Inner() is missing only because no kInnerReturn candidate is given. The fake return address is
// dropped, and Work links straight to Leaf.
TEST_F(StackTracerTest, BytesThatOnlyLookLikeACallAreNoFrame) {
  const TTraceResult result = Trace({Slot(P::kMainReturn, true), Slot(P::kFakeReturn), Slot(P::kWorkReturn)});
  SCOPED_TRACE(result.Stack.Text);
  EXPECT_EQ(Names(result), (Names_t{"Leaf()", "Work()", "Main()"}));
}

TEST_F(StackTracerTest, RecursionIsShownOnceUnlessRaw) {
  std::vector<TStackCandidate> deep = {Slot(P::kMainReturn, true)};
  for (int i = 0; i < 6; ++i) deep.push_back(Slot(P::kRecurseReturn, true));
  // Six recursive returns plus a current address inside Recurse collapse to two Recurse(int)
  // frames: the innermost call and one recursive call.
  EXPECT_EQ(Names(Trace(deep, P::kRecurse + 5)), (Names_t{"Recurse(int)", "Recurse(int)", "Main()"}));

  // A block of two frames repeated; raw mode keeps every accepted candidate.
  const std::vector<TStackCandidate> blocks = {Slot(P::kMainReturn, true), Slot(P::kWorkReturn, true),
                                               Slot(P::kInnerReturn, true), Slot(P::kWorkReturn, true),
                                               Slot(P::kInnerReturn, true)};
  // The second Work/Inner block repeats the first and is dropped as an echo; RawMode keeps it.
  EXPECT_EQ(Names(Trace(blocks)), (Names_t{"Leaf()", "Inner()", "Work()", "Main()"}));
  Request.RawMode = true;
  EXPECT_EQ(Names(Trace(blocks)), (Names_t{"Leaf()", "Inner()", "Work()", "Inner()", "Work()", "Main()"}));
}

TEST_F(StackTracerTest, FramesACaptureLeftOutAreMarkedBetweenItsInnerAndOuterFrames) {
  // An invalid candidate carrying only LeftOut stands for the 500 frames the capture could not
  // hold.
  TStackCandidate gap;
  gap.Valid = false;
  gap.LeftOut = 500;
  const std::vector<TStackCandidate> deep = {Slot(P::kMainReturn, true), Slot(P::kRecurseReturn, true),
                                             Slot(P::kRecurseReturn, true), gap, Slot(P::kRecurseReturn, true)};
  const TTraceResult result = Trace(deep, P::kRecurse + 5);
  SCOPED_TRACE(result.Stack.Text);
  // Five frames (current, three recursive returns, Main) show three, so two echoes fold into the
  // count: 500 + 2 = 502.
  EXPECT_EQ(Names(result), (Names_t{"Recurse(int)", "Recurse(int)", "Main()"}));
  const std::string& text = result.Stack.Text;
  // The count says every frame not shown: the two echoes of the recursion as well.
  const size_t mark = text.find("\r\n>> 502 frames left out\r\n");
  ASSERT_NE(mark, std::string::npos);
  EXPECT_EQ(text.find("\r\n"), mark) << "the innermost frame comes first";
  EXPECT_NE(text.find("Main()", mark), std::string::npos);
}

TEST_F(StackTracerTest, ExceptionBehindACallOfARaisingRoutineIsShownAtTheCall) {
  // The current address is the return address after a call to a raising routine. With
  // ExceptionFlag the top frame moves back to the call at kRaiser, and ExactAddress keeps the
  // address as given.
  Request.ExceptionFlag = true;
  const TTraceResult moved = Trace({Slot(P::kMainReturn, true)}, P::kRaiserReturn);
  ASSERT_FALSE(moved.Stack.Items.empty());
  EXPECT_EQ(moved.Stack.Items[0].Addr, P::kRaiser);

  Request.ExactAddress = true;
  const TTraceResult exact = Trace({Slot(P::kMainReturn, true)}, P::kRaiserReturn);
  ASSERT_FALSE(exact.Stack.Items.empty());
  EXPECT_EQ(exact.Stack.Items[0].Addr, P::kRaiserReturn);
}

TEST_F(StackTracerTest, AnExceptionAddressTheCodeDoesNotConfirmStaysTheFrameAddress) {
  // Inside an instruction (a damaged jump went there): the fault is still shown where it
  // happened, not at whatever would follow it.
  Request.ExceptionFlag = true;
  // kLooksLikeCall + 2 is not moved, and the frame is still named after the function that contains
  // it.
  const TTraceResult result = Trace({Slot(P::kMainReturn, true)}, P::kLooksLikeCall + 2);
  ASSERT_FALSE(result.Stack.Items.empty());
  EXPECT_EQ(result.Stack.Items[0].Addr, P::kLooksLikeCall + 2);
  EXPECT_EQ(result.Stack.Items[0].FunctionName, "LooksLikeCall()");
}

TEST_F(StackTracerTest, RunTimeFramesAreHidden) {
  // A C++ termination: the throw routine and what it called are the run time's.
  Request.CxxTermination = true;
  const std::vector<TStackCandidate> collected = {Slot(P::kMainReturn, true), Slot(P::kRaiserReturn, true),
                                                  Slot(P::kThrowReturn, true)};
  EXPECT_EQ(Names(Trace(collected)), (Names_t{"Raiser()", "Main()"}));
  Request.CxxTermination = false;
  EXPECT_EQ(Names(Trace(collected)), (Names_t{"Leaf()", "__cxa_throw", "Raiser()", "Main()"}));
}

TEST_F(StackTracerTest, FirstAddressIsTheOutermostFrameAndAlwaysShown) {
  // FirstAddress is added after Main as the outermost item, and HideUglyItems does not remove it.
  Request.FirstAddress = P::kDecoyReturn;
  Request.Lines.HideUglyItems = true;
  const TTraceResult result = Trace({Slot(P::kMainReturn, true)});
  EXPECT_EQ(Names(result), (Names_t{"Leaf()", "Main()", "Decoy()"}));
}

TEST_F(StackTracerTest, ModulesWithMinimalDebugInformationAreListedOnce) {
  // Three frames lie in program.exe, yet DebugInfo holds one "module|info" entry.
  Program.SetMinDebugInfo("build 7");
  const TTraceResult result = Trace({Slot(P::kMainReturn, true), Slot(P::kWorkReturn, true)});
  EXPECT_EQ(result.DebugInfo, (std::vector<std::string>{"program.exe|build 7"}));
}

TEST_F(StackTracerTest, AFailingStepGivesItsNameAndTheExceptionLocation) {
  // Break makes a step fail. The text then holds only the name of the failing step and the current
  // address as written by FormatLine, and Items is empty.
  Program.Break();
  Request.ExceptionFlag = true;
  Request.FormatLine = [](uint64_t address) { return "line of " + std::to_string(address); };
  const TTraceResult result = Trace({Slot(P::kMainReturn, true)});
  EXPECT_EQ(result.Stack.Text, ">> internal error in CollectPossibleStackItems\r\n>> original exception location: \r\n"
                               "line of " + std::to_string(P::kLeafInside));
  EXPECT_TRUE(result.Stack.Items.empty());
}

// Records each reported position in order.
class TRecordedProgress final : public IProgressPosition {
 public:
  void SetPosition(int position) override { Positions.push_back(position); }
  std::vector<int> Positions;
};

// Positions never go down and end at 1000. An abort flag already set before the trace leaves empty
// text.
TEST_F(StackTracerTest, ProgressRisesToTheEndAndAnAbortLeavesNothing) {
  TRecordedProgress progress;
  Request.Progress = &progress;
  const std::vector<TStackCandidate> collected = {Slot(P::kMainReturn, true), Slot(P::kWorkReturn),
                                                  Slot(P::kDecoyReturn), Slot(P::kInnerReturn)};
  Trace(collected);
  ASSERT_FALSE(progress.Positions.empty());
  EXPECT_TRUE(std::is_sorted(progress.Positions.begin(), progress.Positions.end()));
  EXPECT_EQ(progress.Positions.back(), 1000);

  std::atomic<bool> abort{true};
  Request.Abort = &abort;
  EXPECT_EQ(Trace(collected).Stack.Text, "");
}

// The function count grows after Replace, so the replaced module was analysed again rather than
// answered from the first analysis, and the names still come out right.
TEST_F(StackTracerTest, AReplacedModuleIsAnalysedAgain) {
  const std::vector<TStackCandidate> collected = {Slot(P::kMainReturn, true), Slot(P::kWorkReturn, true)};
  Trace(collected);
  const size_t analysed = Tracer.Functions().Count();
  Program.Replace();
  const TTraceResult again = Trace(collected);
  EXPECT_GT(Tracer.Functions().Count(), analysed);
  EXPECT_EQ(Names(again), (Names_t{"Leaf()", "Work()", "Main()"}));
}

// Two traces of the same candidates give equal sums. Putting Decoy in place of Work, an outer
// frame, changes Checksum2.
TEST_F(StackTracerTest, SameStackSameChecksums) {
  const std::vector<TStackCandidate> collected = {Slot(P::kMainReturn, true), Slot(P::kWorkReturn, true)};
  const TTraceResult a = Trace(collected);
  const TTraceResult b = Trace(collected);
  EXPECT_EQ(a.Stack.Checksum1, b.Stack.Checksum1);
  EXPECT_EQ(a.Stack.Checksum2, b.Stack.Checksum2);
  const TTraceResult other = Trace({Slot(P::kMainReturn, true), Slot(P::kDecoyReturn, true)});
  EXPECT_NE(a.Stack.Checksum2, other.Stack.Checksum2);
}

}  // namespace
}  // namespace palvetta
