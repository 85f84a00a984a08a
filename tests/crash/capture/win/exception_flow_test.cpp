// The exception flow with real crashes of a child program (flow_crash_child.cpp): its
// exit code as the settings decide, and the report file it leaves.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/crash_child.h"

namespace palvetta {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The value of the report's first header line of the name ("exception class    : X"
// gives X); empty when there is none.
std::string HeaderValue(const std::string& report, const std::string& name) {
  for (const std::string& line : Lines(report)) {
    if (line.empty()) break;
    if (line.rfind(name + " ", 0) == 0) {
      const size_t colon = line.find(": ");
      return colon == std::string::npos ? std::string() : line.substr(colon + 2);
    }
  }
  return {};
}

// The crashed thread's section comes first after the header: its title and its first
// stack line in the child's own module.
struct TCrashedThread {
  std::string Title;
  std::string FirstOwnFrame;
};

TCrashedThread CrashedThread(const std::string& report) {
  const std::vector<std::string> lines = Lines(report);
  size_t i = 0;
  while (i < lines.size() && !lines[i].empty()) ++i;
  TCrashedThread thread;
  if (++i >= lines.size()) return thread;
  thread.Title = lines[i];
  for (++i; i < lines.size() && !lines[i].empty(); ++i) {
    if (lines[i].find(" flow_crash_child.exe ") != std::string::npos) {
      thread.FirstOwnFrame = lines[i];
      break;
    }
  }
  return thread;
}

// The crashed thread's section: its title and stack lines.
std::string CrashedThreadStack(const std::string& report) {
  const size_t start = report.find("\r\n\r\n");
  if (start == std::string::npos) return {};
  const size_t end = report.find("\r\n\r\n", start + 4);
  return report.substr(start + 4, end == std::string::npos ? std::string::npos : end - start - 4) + "\r\n";
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A kind of crash: the exit code the shipped settings give it, the class and message the
// report gives it, and the function where it happened, which must head the crashed
// thread's own frames (not whoever caught it).
struct TCrashKind {
  const wchar_t* Fault;
  DWORD ExitCode;
  const char* Class;
  const char* Message;
  const char* Function;
};

class ExceptionFlowTest : public testing::Test {
 protected:
  std::wstring CommandLine(const std::wstring& arguments) const { return FChild.CommandLine(arguments); }
  DWORD RunChild(const std::wstring& arguments) { return FChild.Run(arguments); }
  std::string Report() const { return FChild.ReportText(); }

  // Runs the child with the kind's fault and checks its exit code and report.
  void ExpectReported(const TCrashKind& kind) {
    SCOPED_TRACE(std::filesystem::path(kind.Fault).string());
    std::filesystem::remove(FChild.Report());
    EXPECT_EQ(RunChild(kind.Fault), kind.ExitCode);
    const std::string report = Report();
    EXPECT_EQ(HeaderValue(report, "exception class"), kind.Class) << report.substr(0, 3000);
    EXPECT_EQ(HeaderValue(report, "exception message"), kind.Message);
    EXPECT_TRUE(EndsWith(CrashedThread(report).FirstOwnFrame, kind.Function)) << report.substr(0, 4000);
  }

  e2e::TCrashChild FChild{L"flow_crash_child.exe"};
};

TEST_F(ExceptionFlowTest, AWorkersAccessViolationIsReportedAndTheProgramGoesOn) {
  EXPECT_EQ(RunChild(L"worker-av"), 0u);
  const std::string report = Report();
  EXPECT_NE(report.find("EAccessViolation"), std::string::npos) << report.substr(0, 2000);
  EXPECT_NE(report.find("WriteThroughUnmappedPointer"), std::string::npos) << report.substr(0, 4000);
  // The start-up added the program's plug-ins: the shipped settings put their sections in
  // this order.
  const size_t modules = report.find("\r\n\r\nmodules:\r\n");
  ASSERT_NE(modules, std::string::npos) << report;
  EXPECT_NE(report.find(" flow_crash_child.exe ", modules), std::string::npos);
  EXPECT_LT(modules, report.find("\r\n\r\nprocesses:\r\n"));
  // The reporter's start-up links the disassembler: the crashed function is listed, ">"
  // at the fault.
  const size_t listing = report.find("\r\n\r\ndisassembling:\r\n");
  ASSERT_NE(listing, std::string::npos) << report;
  EXPECT_NE(report.find(">", listing), std::string::npos);

  // The same crash again is counted, not written again.
  EXPECT_EQ(RunChild(L"worker-av"), 0u);
  EXPECT_TRUE(std::regex_search(Report(), std::regex("\ncount +: 2\r?\n"))) << Report().substr(0, 2000);
}

// The overflowed stack is far deeper than a report's frames: the crashed thread's stack
// shows the recursing frames at the fault, a line counting the frames left out, and the
// frames that started the recursion down to the thread's start.
TEST_F(ExceptionFlowTest, StackOverflowsAreHandedOverFromAnotherThreadWithBothEndsOfTheStack) {
  // The main thread waits without turning its messages: it has no stack for them.
  for (const auto& [fault, exitCode, threadStart] : {std::tuple{L"worker-overflow", 0u, "OverflowingWorker"},
                                                     std::tuple{L"main-overflow", 1u, "wmain"}}) {
    SCOPED_TRACE(std::filesystem::path(fault).string());
    std::filesystem::remove(FChild.Report());
    EXPECT_EQ(RunChild(fault), exitCode);
    const std::string report = Report();
    EXPECT_EQ(HeaderValue(report, "exception class"), "EStackOverflow") << report.substr(0, 2000);
    const std::string stack = CrashedThreadStack(report);
    const size_t recursing = stack.find("RecurseWithoutEnd");
    const size_t gap = stack.find(" frames left out\r\n");
    const size_t caller = stack.find("StartEndlessRecursion");
    const size_t start = stack.find(threadStart);
    EXPECT_LT(recursing, gap) << stack;
    EXPECT_LT(gap, caller) << stack;
    EXPECT_LT(caller, start) << stack;
    EXPECT_NE(stack.find("RtlUserThreadStart", start), std::string::npos) << stack;
  }
}

TEST_F(ExceptionFlowTest, ACaughtExceptionOrOneTheFirstFilterNamesGetsNoReport) {
  for (const wchar_t* fault : {L"caught-throw", L"filtered"}) {
    std::filesystem::remove(FChild.Report());
    EXPECT_EQ(RunChild(fault), 0u);
    EXPECT_FALSE(std::filesystem::exists(FChild.Report())) << Report().substr(0, 2000);
  }
}

// 0: the exception can go on, and the child ends by itself after the report.
TEST_F(ExceptionFlowTest, ContinuableCrashesAreReportedWhereTheyHappenedAndTheProgramGoesOn) {
  for (const TCrashKind& kind : {
           TCrashKind{L"worker-throw", 0, "std::runtime_error", "thrown on a worker.", "ThrowOnWorker()"},
           TCrashKind{L"window-throw", 0, "std::runtime_error", "thrown in a window procedure.",
                      "ThrowInWindowProcedure()"},
           TCrashKind{L"queued-throw", 0, "std::runtime_error", "thrown in a queued call.", "ThrowInQueuedCall()"},
           TCrashKind{L"unknown-code", 0, "EExternalException", "External exception $e0f10a57.", "RaiseUnknownCode()"},
       }) {
    ExpectReported(kind);
  }
}

// 1: closed after the report.
TEST_F(ExceptionFlowTest, CrashesThatCannotGoOnAreReportedWhereTheyHappenedAndCloseTheProgram) {
  for (const TCrashKind& kind : {
           // The program's last catch hands over what escaped its run on the main thread.
           TCrashKind{L"main-last-catch", 1, "std::runtime_error", "thrown on the main thread.", "ThrowOnMainThread()"},
           // Without one, the run time's start-up code turns the throw into std::terminate.
           TCrashKind{L"main-throw", 1, "BcbTermination", "Abnormal program termination.", "ThrowOnMainThread()"},
           TCrashKind{L"noexcept-violation", 1, "BcbTermination", "Abnormal program termination.", "ThrowOnWorker()"},
           // The run times' own ends, at the program's call.
           TCrashKind{L"abort", 1, "StackwardException", "abort() has been called.", "CallAbort()"},
           TCrashKind{L"failed-assert", 1, "StackwardException", "abort() has been called.", "FailAssertion()"},
           TCrashKind{L"worker-std-abort", 1, "StackwardException", "abort() has been called.", "CallStdAbort()"},
           TCrashKind{L"invalid-parameter", 1, "StackwardException",
                      "Invalid parameter passed to a C run-time function.", "PassInvalidParameter()"},
           TCrashKind{L"pure-virtual", 1, "StackwardException", "Pure virtual function call.",
                      "CallPureVirtual((anonymous namespace)::TPureVirtualCaller*)"},
       }) {
    ExpectReported(kind);
  }
}

TEST_F(ExceptionFlowTest, AThreadNamedThroughTheDebuggersExceptionGoesOnAndCarriesItsNameIntoTheReport) {
  // The child ends with 0 only when naming left no report and the later fault was the
  // worker's end.
  EXPECT_EQ(RunChild(L"named-worker-av"), 0u);
  const std::string report = Report();
  EXPECT_EQ(HeaderValue(report, "exception class"), "EAccessViolation") << report.substr(0, 3000);
  EXPECT_TRUE(std::regex_match(CrashedThread(report).Title, std::regex("flow worker \xC3\xA4 \\(\\$[0-9a-f]+\\):")))
      << CrashedThread(report).Title;
}

TEST_F(ExceptionFlowTest, TwoWorkersCrashingAtOnceAreProcessedOneAfterTheOther) {
  EXPECT_EQ(RunChild(L"two-workers"), 0u);
  EXPECT_TRUE(std::regex_search(Report(), std::regex("\ncount +: 2\r?\n"))) << Report().substr(0, 2000);
}

TEST_F(ExceptionFlowTest, AFaultInsideAStepOfTheProcessingEndsThatStepOnly) {
  EXPECT_EQ(RunChild(L"faulting-presenter"), 0u);
  EXPECT_NE(Report().find("WriteThroughUnmappedPointer"), std::string::npos) << Report().substr(0, 4000);
}

// Taken before the presenter shows anything: of the whole screen, as the shipped settings
// say.
TEST_F(ExceptionFlowTest, TheScreenshotIsTakenBeforeTheExceptionIsShown) {
  EXPECT_EQ(RunChild(L"screenshot"), 0u);
  std::ifstream note(std::filesystem::path(FChild.Report().wstring() + L".shot"), std::ios::binary);
  std::string size;
  std::getline(note, size);
  EXPECT_EQ(size, std::to_string(GetSystemMetrics(SM_CXVIRTUALSCREEN)) + "x" +
                      std::to_string(GetSystemMetrics(SM_CYVIRTUALSCREEN)));
}

TEST_F(ExceptionFlowTest, ARequestNobodyWillProcessIsProcessedOnTheCrashedThread) {
  for (const wchar_t* fault : {L"pipe-closed", L"exception-thread-gone"}) {
    std::filesystem::remove(FChild.Report());
    EXPECT_EQ(RunChild(fault), 0u);
    EXPECT_NE(Report().find("WriteThroughUnmappedPointer"), std::string::npos) << Report().substr(0, 4000);
  }
}

// The child ends with 0 only when its window was told to cancel its mouse capture before
// the report was written, and no longer holds it.
TEST_F(ExceptionFlowTest, AWindowHoldingTheMouseCaptureIsToldToCancelItBeforeTheReport) {
  EXPECT_EQ(RunChild(L"captured-window-throw"), 0u);
  EXPECT_NE(Report().find("thrown in a window procedure"), std::string::npos) << Report().substr(0, 2000);
}

TEST_F(ExceptionFlowTest, AQuitMessageDuringTheMainThreadsWaitIsKeptForAfterIt) {
  EXPECT_EQ(RunChild(L"quit-while-waiting"), 0u);
  EXPECT_NE(Report().find("escaped from a window procedure"), std::string::npos) << Report().substr(0, 2000);
}

TEST_F(ExceptionFlowTest, ARestartThatCannotStartTheProgramEndsWithExitCode1) {
  EXPECT_EQ(RunChild(L"restart-impossible"), 1u);
}

TEST_F(ExceptionFlowTest, AMainThreadCrashClosesWithExitCode1AfterTheReport) {
  EXPECT_EQ(RunChild(L"main-av"), 1u);
  EXPECT_NE(Report().find("EAccessViolation"), std::string::npos);
}

TEST_F(ExceptionFlowTest, AMainThreadCrashRestartsWithExitCode2WhenAutoRestartIsDue) {
  const std::wstring arguments = L"main-av  \"restart\"";
  EXPECT_EQ(RunChild(arguments), 2u);
  EXPECT_NE(Report().find("EAccessViolation"), std::string::npos);

  // The new instance gets the same command line, quotes and blanks as they were, and the
  // same current folder.
  const std::filesystem::path note = FChild.Report().wstring() + L".restarted";
  for (int i = 0; i < 300 && !std::filesystem::exists(note); ++i) Sleep(100);
  Sleep(200);
  std::wstring text;
  std::ifstream raw(note, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  EXPECT_EQ(text, CommandLine(arguments) + L"\n" + FChild.Folder().wstring());
}

}  // namespace
}  // namespace palvetta
