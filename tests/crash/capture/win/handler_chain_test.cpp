// The handler chain, the pause of other threads and the freeze watcher with the whole
// reporter in a child program (handler_chain_child.cpp) that crashes or freezes for real
// and notes what its handlers and its presenter saw.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "crash/process/crash_types.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace palvetta {
namespace {

constexpr DWORD kChildTimeoutMs = 60000;

class HandlerChainTest : public testing::Test {
 protected:
  // The child's notes, one line each, after it ran the case and ended with exit code 0.
  std::vector<std::string> RunCase(const std::wstring& which, DWORD exitCode = 0) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path child = std::filesystem::path(self).parent_path() / L"handler_chain_child.exe";
    const std::wstring line = L"\"" + child.wstring() + L"\" \"" + FFolder.Path().wstring() + L"\" " + which;
    const e2e::TChildExit run = e2e::RunChildProcess(line, FFolder.Path(), kChildTimeoutMs);
    EXPECT_TRUE(run.Started && !run.TimedOut && run.ExitCode == exitCode)
        << "started " << run.Started << ", timed out " << run.TimedOut << ", exit code " << run.ExitCode;
    std::ifstream in(FFolder.Path() / "notes.txt");
    std::vector<std::string> notes;
    for (std::string note; std::getline(in, note);) notes.push_back(note);
    return notes;
  }

  bool ReportWritten() const { return std::filesystem::exists(FFolder.Path() / "bugreport.txt"); }

  std::string Report() const {
    std::ifstream in(FFolder.Path() / "bugreport.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The numbers in the notes that match the pattern's one group.
  static std::vector<long long> Numbers(const std::vector<std::string>& notes, const std::string& pattern) {
    std::vector<long long> numbers;
    const std::regex matcher(pattern);
    for (const std::string& note : notes) {
      std::smatch match;
      if (std::regex_match(note, match, matcher)) numbers.push_back(std::stoll(match[1]));
    }
    return numbers;
  }

  e2e::TTempFolder FFolder;
};

TEST_F(HandlerChainTest, HandlersRunInTheirPhaseOnTheirThreadAndAllPostProcessingHandlersRun) {
  const std::vector<std::string> notes = RunCase(L"handlers");
  const std::vector<std::string> expected = {
      "quick on other thread",
      // The main thread's first handler reports an exception: ignored, the walk goes on.
      "reporting on main thread",
      "on-success on main thread",
      "always on main thread",
      "first post",
      // It runs though the first handled the exception already.
      "second post",
  };
  EXPECT_EQ(notes, expected);
  // Handled and able to go on: nothing is shown or saved.
  EXPECT_FALSE(ReportWritten());
}

TEST_F(HandlerChainTest, TheInstalledActionOfferReachesTheActionHandlersAndTheDecisionAndAutomaticSaveAreOfferedToo) {
  const std::vector<std::string> notes = RunCase(L"actions");
  const std::vector<std::string> expected = {
      // The handler wants the main thread, which turns its messages while the worker
      // crashes.
      "action " + std::to_string(eaSaveBugReport) + " on main thread",
      "taken over: 1",
      "action " + std::to_string(eaShowBugReport) + " on main thread",
      "taken over: 0",
      // Nobody chose in a box: the automatic decision is told to the handlers.
      "action " + std::to_string(eaContinueApplication) + " on main thread",
      // The automatic save is offered (this time the handler lets it be) and announced.
      "action " + std::to_string(eaSaveBugReport) + " on main thread",
      "action " + std::to_string(eaSaveBugReport3) + " on main thread",
  };
  EXPECT_EQ(notes, expected);
  EXPECT_TRUE(ReportWritten());
}

// A caught exception reaches the hidden-exception handlers only while some are registered,
// once each, with the class and message of its object; one they ask for is reported where
// it was thrown.
TEST_F(HandlerChainTest, CaughtExceptionsAreOfferedToHiddenHandlersWhileSomeAreRegistered) {
  const std::vector<std::string> notes = RunCase(L"hidden");
  const std::vector<std::string> expected = {
      "caught on main thread",
      "caught on main thread",
      "hidden std::runtime_error: caught quietly. on other thread",
      "hidden std::logic_error: caught, report me. on other thread",
      "caught on main thread",
  };
  EXPECT_EQ(notes, expected);
  const std::string report = Report();
  EXPECT_NE(report.find("std::logic_error"), std::string::npos) << report.substr(0, 2000);
  EXPECT_EQ(report.find("caught quietly"), std::string::npos);
  EXPECT_NE(report.find("HiddenChildThrowToReport"), std::string::npos) << report.substr(0, 4000);
}

TEST_F(HandlerChainTest, AReportCompletedDuringPostProcessingRunsTheCompleteReportHandlersOnceMore) {
  const std::vector<std::string> notes = RunCase(L"complete-phase");
  const std::vector<std::string> expected = {
      "post",
      "complete report in phase " + std::to_string(epCompleteReport) + ", complete 1",
      "post done",
  };
  EXPECT_EQ(notes, expected);
}

TEST_F(HandlerChainTest, AnAutomaticCloseIsToldToTheActionHandlersOnceAndTheyCannotCancelIt) {
  const std::vector<std::string> notes = RunCase(L"auto-close", 1);
  // Then the automatic save before the end, offered and announced.
  const std::vector<std::string> expected = {"action " + std::to_string(eaCloseApplication),
                                             "action " + std::to_string(eaSaveBugReport),
                                             "action " + std::to_string(eaSaveBugReport3)};
  EXPECT_EQ(notes, expected);
  EXPECT_TRUE(ReportWritten());
}

TEST_F(HandlerChainTest, WithPauseThreadsAThreadWithAMessageLoopPausesWhileTheExceptionIsHandled) {
  struct TCase {
    const wchar_t* Which;
    bool LoopWorkerPauses;
  };
  for (const TCase& c : {TCase{L"pause", true}, TCase{L"pause-off", false}}) {
    SCOPED_TRACE(std::filesystem::path(c.Which).string());
    std::filesystem::remove(FFolder.Path() / "notes.txt");
    const std::vector<std::string> notes = RunCase(c.Which);
    const std::vector<long long> loop = Numbers(notes, R"(while shown: loop worker (\d+), .*)");
    const std::vector<long long> plain = Numbers(notes, R"(while shown: .*, plain worker (\d+), .*)");
    const std::vector<long long> stdLoop = Numbers(notes, R"(while shown: .*, std::thread loop worker (\d+))");
    const std::vector<long long> after = Numbers(notes, R"(after: loop worker (\d+))");
    ASSERT_EQ(loop.size(), 1u) << testing::PrintToString(notes);
    ASSERT_EQ(after.size(), 1u) << testing::PrintToString(notes);
    // 600 ms at 5 ms a round; a round the loop worker was in when the pause began may end.
    // Started through std::thread, it is the program's thread all the same.
    ASSERT_EQ(stdLoop.size(), 1u);
    if (c.LoopWorkerPauses) {
      EXPECT_LE(loop[0], 1);
      EXPECT_LE(stdLoop[0], 1);
    } else {
      EXPECT_GE(loop[0], 10);
      EXPECT_GE(stdLoop[0], 10);
    }
    // A thread without a message loop never pauses; the paused one goes on afterwards.
    EXPECT_GE(plain[0], 10);
    EXPECT_GE(after[0], 10);
  }
}

TEST_F(HandlerChainTest, AFrozenMainThreadIsReportedAfterTheTimeOutThenAfterHalfAsLongAgain) {
  const std::vector<std::string> notes = RunCase(L"freeze-twice");
  const std::vector<long long> shown = Numbers(notes, R"(freeze shown at (\d+))");
  const std::vector<long long> blocked = Numbers(notes, R"(main thread blocked at (\d+))");
  const std::vector<long long> done = Numbers(notes, R"(freeze done at (\d+))");
  const std::vector<long long> awake = Numbers(notes, R"(main thread awake at (\d+))");
  ASSERT_EQ(shown.size(), 2u) << testing::PrintToString(notes);
  ASSERT_EQ(done.size(), 2u);
  ASSERT_EQ(awake.size(), 1u);
  ASSERT_EQ(blocked.size(), 1u);
  // FreezeTimeout is 2000 ms: the first wait is that, the second, from the end of the
  // first report, half as long again. Wine's timing is loose, so the bounds are wide and
  // the ratio of the two waits is what counts.
  const long long firstWait = shown[0] - blocked[0];
  const long long secondWait = shown[1] - done[0];
  EXPECT_GE(firstWait, 1800);
  EXPECT_GE(secondWait, 2700);
  const double ratio = static_cast<double>(secondWait) / static_cast<double>(firstWait);
  EXPECT_GE(ratio, 1.2) << firstWait << " then " << secondWait;
  EXPECT_LE(ratio, 1.9) << firstWait << " then " << secondWait;
  EXPECT_LT(shown[1], awake[0]);
  // The main thread cannot be reached: a handler that needs it is skipped, one that
  // takes either thread runs on the exception thread, for each freeze.
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "always on other thread"), 2) << testing::PrintToString(notes);
  for (const std::string& note : notes) EXPECT_EQ(note.find("on-success"), std::string::npos) << note;
  // The report of the freeze shows the main thread where it is blocked.
  const std::string report = Report();
  EXPECT_TRUE(std::regex_search(report, std::regex("\nexception message +: The application seems to be frozen\\.")))
      << report.substr(0, 2000);
  const size_t mainThread = report.find("\nmain thread (");
  ASSERT_NE(mainThread, std::string::npos) << report.substr(0, 2000);
  const std::string section = report.substr(mainThread, report.find("\r\n\r\n", mainThread) - mainThread);
  EXPECT_TRUE(std::regex_search(section, std::regex("Sleep\r\n[^\n]*FreezeTwiceCase"))) << section;
}

TEST_F(HandlerChainTest, TheBoxOfAFreezeClosesItselfOnceTheMainThreadAnswersAgain) {
  const std::vector<std::string> notes = RunCase(L"freeze-answer");
  const std::vector<long long> shown = Numbers(notes, R"(freeze shown at (\d+))");
  const std::vector<long long> awake = Numbers(notes, R"(main thread awake at (\d+))");
  const std::vector<long long> answered = Numbers(notes, R"(box closed at (\d+))");
  ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(notes);
  ASSERT_EQ(awake.size(), 1u);
  ASSERT_EQ(answered.size(), 1u) << testing::PrintToString(notes);
  EXPECT_LT(shown[0], awake[0]);
  EXPECT_GE(answered[0], awake[0]);
  EXPECT_LT(answered[0] - awake[0], 1500);
}

}  // namespace
}  // namespace palvetta
