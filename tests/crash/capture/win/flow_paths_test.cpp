// Paths around the exception flow with the crashing child (flow_crash_child.cpp): the
// reporter switched off, a main-thread fault inside a window procedure, and the exception
// times a restarted instance takes over from its predecessor.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/crash_child.h"

namespace palvetta {
namespace {

TEST(FlowPaths, WithEnabledOffNothingIsHookedAndTheProgramRunsOn) {
  e2e::TCrashChild child(L"flow_crash_child.exe");
  // 0: the main thread is named, no exception thread, the unhandled-exception filter is
  // the program's, a new thread has no creator noted, a caught throw leaves no report.
  EXPECT_EQ(child.Run(L"disabled"), 0u);
  EXPECT_FALSE(std::filesystem::exists(child.Report()));
}

TEST(FlowPaths, AnAccessViolationInAWindowProcedureOnTheMainThreadIsReportedAndClosesTheProgram) {
  e2e::TCrashChild child(L"flow_crash_child.exe");
  EXPECT_EQ(child.Run(L"window-av"), 1u);
  const std::string report = child.ReportText();
  EXPECT_NE(report.find("EAccessViolation"), std::string::npos) << report.substr(0, 2000);
  // The crashed thread's innermost own frame is the faulting one, not the toolkit's.
  const size_t own = report.find(" flow_crash_child.exe ", report.find("\r\n\r\n"));
  ASSERT_NE(own, std::string::npos) << report.substr(0, 4000);
  const std::string line = report.substr(own, report.find("\r\n", own) - own);
  EXPECT_NE(line.find("FaultInWindowProcedure"), std::string::npos) << line;
}

TEST(FlowPaths, ARestartedInstanceTakesOverTheExceptionTimesOfItsPredecessor) {
  e2e::TCrashChild child(L"flow_crash_child.exe");
  EXPECT_EQ(child.Run(L"main-av restart"), 2u);
  const std::filesystem::path note = child.Report().wstring() + L".times";
  for (int i = 0; i < 300 && !std::filesystem::exists(note); ++i) Sleep(100);
  Sleep(200);
  std::ifstream in(note);
  int64_t newest = 0;
  int64_t now = 0;
  ASSERT_TRUE(in >> newest >> now) << "no times noted by the restarted instance";
  // The first instance's crash, a moment before the new instance's clock.
  EXPECT_GE(newest, now - 60);
  EXPECT_LE(newest, now);
  EXPECT_GT(now, 0);
}

}  // namespace
}  // namespace palvetta
