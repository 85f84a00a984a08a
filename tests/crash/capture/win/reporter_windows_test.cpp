// The reporter's own windows under a real fault (flow_crash_child.cpp "own-window-fault"):
// the box of a worker's crash shows, and another thread of the program makes one of the
// reporter's windows fault. The window goes on and the fault is reported, once, with no
// second box.

#include <gtest/gtest.h>
#include <windows.h>

#include <iterator>
#include <regex>
#include <string>

#include "support/crash_child.h"

namespace palvetta {
namespace {

size_t Count(const std::string& text, const std::regex& pattern) {
  return static_cast<size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST(ReporterWindows, AFaultInsideTheReportersOwnWindowProcedureIsReportedOnceAndTheWindowGoesOn) {
  const struct {
    const wchar_t* Window;
    const char* Procedure;  // where the report's crashed thread faulted
  } cases[] = {
      {L"box", "TExceptionBox::Handle"},
      {L"tabs", "TReportTabs::TabsMessage"},
      {L"page", "TWzForm::Handle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Procedure));
    e2e::TCrashChild child(L"flow_crash_child.exe");
    // The box closes as a user closes it: going on, or closing the program.
    const DWORD exitCode = child.Run(std::wstring(L"own-window-fault ") + c.Window);
    EXPECT_TRUE(exitCode == 0 || exitCode == 1) << exitCode;
    const std::string reports = child.ReportText();
    // The worker's access violation and the window's own, each reported once.
    EXPECT_EQ(Count(reports, std::regex("\nexception class +: EAccessViolation\r\n")), 2u) << reports.substr(0, 3000);
    const size_t own = reports.find(c.Procedure);
    ASSERT_NE(own, std::string::npos) << reports.substr(0, 6000);
    // It is the innermost frame of its report's crashed thread: the first stack line of
    // the first section after its header.
    const size_t header = reports.rfind("date/time", own);
    const size_t firstSection = reports.find("\r\n\r\n", header);
    const size_t firstLine = reports.find("\r\n", firstSection + 4) + 2;
    EXPECT_NE(reports.substr(firstLine, reports.find("\r\n", firstLine) - firstLine).find(c.Procedure),
              std::string::npos)
        << reports.substr(header, 3000);
  }
}

}  // namespace
}  // namespace palvetta
