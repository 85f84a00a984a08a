// What the reports of real crashes of a child with the whole reporter
// (report_content_child.cpp) tell beyond the crashed thread: who created each thread and
// where, and the exceptions that were being handled when the reported one came, each a
// level of the crashed thread with its class, message and the way to its throw.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "support/crash_child.h"
#include "support/report_sections.h"

namespace palvetta {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The line of the text that holds the part; empty when none does.
std::string LineWith(const std::string& text, const std::string& part) {
  const size_t at = text.find(part);
  if (at == std::string::npos) return {};
  const size_t start = text.rfind("\r\n", at);
  const size_t begin = start == std::string::npos ? 0 : start + 2;
  return text.substr(begin, text.find("\r\n", at) - begin);
}

class ReportContent : public testing::Test {
 protected:
  // The report of the case, its sections; the test fails when the child did not end well.
  std::vector<TReportSection> ReportOf(const std::wstring& fault) {
    EXPECT_EQ(FChild.Run(fault), 0u);
    FText = FChild.ReportText();
    return ReportSections(FText);
  }

  e2e::TCrashChild FChild{L"report_content_child.exe"};
  std::string FText;
};

// Whether started by CreateThread, by the C run time (_beginthreadex) or by std::thread,
// an idle worker's creator is the main thread, and its creation point is the program's
// function that asked for it, not the run time's thread start (without optimisation,
// std::thread's constructor for that function's lambda).
TEST_F(ReportContent, AnIdleWorkerShowsItsCreatorAndTheFrameThatCreatedIt) {
  const std::vector<TReportSection> sections = ReportOf(L"idle-worker");
  std::map<std::string, unsigned long> ids;
  std::istringstream lines(ReadFile(FChild.Report().wstring() + L".threads"));
  for (std::string word; lines >> word;) lines >> std::hex >> ids[word];
  char main[32];
  std::snprintf(main, sizeof main, "$%lx", ids["main"]);

  for (const auto& [worker, starter] : {std::pair{"idle", "ReportChildStartIdleWorker"},
                                        std::pair{"runtime", "ReportChildStartRunTimeWorker"},
                                        std::pair{"std", "ReportChildStartStdThread"}}) {
    SCOPED_TRACE(worker);
    ASSERT_NE(ids[worker], 0u);
    char title[32];
    std::snprintf(title, sizeof title, "thread $%lx", ids[worker]);
    const TReportSection* section = FindSection(sections, title);
    ASSERT_NE(section, nullptr) << FText;
    // The creation point is the last line; the creator's line comes just before it.
    const std::string& stack = section->Content;
    const size_t createdBy = stack.find("\r\n>> created by ");
    ASSERT_NE(createdBy, std::string::npos) << stack;
    const std::string creatorLine = stack.substr(createdBy + 2, stack.find("\r\n", createdBy + 2) - createdBy - 2);
    EXPECT_NE(creatorLine.find(main), std::string::npos) << creatorLine;
    EXPECT_EQ(creatorLine.substr(creatorLine.size() - 4), " at:");
    const std::string creationPoint = stack.substr(stack.rfind("\r\n") + 2);
    EXPECT_EQ(stack.find("\r\n", createdBy + 2), stack.rfind("\r\n")) << "the creation point follows it:\n" << stack;
    EXPECT_NE(creationPoint.find(starter), std::string::npos) << creationPoint;
  }

  // The crashed worker was created by the main thread too.
  const TReportSection& crashed = sections.front();
  EXPECT_NE(crashed.Content.find(">> created by "), std::string::npos) << crashed.Content;
  EXPECT_NE(LineWith(crashed.Content, "ReportChildWriteNowhere"), "");
}

TEST_F(ReportContent, ExceptionsThrownWhileOthersWereHandledListThemInnermostLast) {
  const std::vector<TReportSection> sections = ReportOf(L"thrown-while-handling");
  EXPECT_NE(FText.find("exception class    : std::out_of_range\r\n"), std::string::npos) << FText;
  ASSERT_GE(sections.size(), 3u);
  const std::string crashedTitle = sections[0].Title.substr(0, sections[0].Title.size() - 1);
  EXPECT_NE(LineWith(sections[0].Content, "ReportChildThrowThirdProblem"), "") << sections[0].Content;

  const struct {
    const char* Level;
    const char* Description;
    const char* Thrower;
  } levels[] = {
      {", inner exception level 1:", ">> std::logic_error, second problem.", "ReportChildThrowSecondProblem"},
      {", inner exception level 2:", ">> std::runtime_error, first problem.", "ReportChildThrowFirstProblem"},
  };
  for (size_t index = 0; index < 2; ++index) {
    const TReportSection& level = sections[index + 1];
    EXPECT_EQ(level.Title.rfind(crashedTitle + levels[index].Level, 0), 0u) << level.Title;
    EXPECT_EQ(level.Content.rfind(std::string(levels[index].Description) + "\r\n", 0), 0u) << level.Content;
    // The innermost frame is the throw.
    const std::string innermost = level.Content.substr(level.Content.find("\r\n") + 2, 300);
    EXPECT_NE(innermost.substr(0, innermost.find("\r\n")).find(levels[index].Thrower), std::string::npos)
        << level.Content;
  }
  EXPECT_NE(sections[2].Content.find("ThrownWhileHandling"), std::string::npos) << sections[2].Content;
}

TEST_F(ReportContent, ANestedExceptionListsTheOneItHolds) {
  const std::vector<TReportSection> sections = ReportOf(L"nested");
  EXPECT_NE(FText.find("exception class    : std::_Nested_exception<std::logic_error>\r\n"), std::string::npos)
      << FText;
  const TReportSection* level = FindSection(sections, sections.front().Title.substr(0, sections.front().Title.size() - 1) +
                                                          ", inner exception level 1");
  ASSERT_NE(level, nullptr) << FText;
  EXPECT_EQ(level->Content.rfind(">> std::runtime_error, first problem.\r\n", 0), 0u) << level->Content;
  EXPECT_NE(LineWith(level->Content, "ReportChildThrowFirstProblem"), "");
  EXPECT_EQ(FindSection(sections, sections.front().Title.substr(0, sections.front().Title.size() - 1) +
                                      ", inner exception level 2"),
            nullptr);
}

TEST_F(ReportContent, ANestedExceptionRethrownWhileItsHolderIsHandledListsTheHolder) {
  const std::vector<TReportSection> sections = ReportOf(L"rethrown-nested");
  EXPECT_NE(FText.find("exception class    : std::runtime_error\r\n"), std::string::npos) << FText;
  EXPECT_NE(FText.find("exception message  : first problem.\r\n"), std::string::npos);
  ASSERT_GE(sections.size(), 2u);
  EXPECT_NE(sections[1].Title.find(", inner exception level 1"), std::string::npos) << sections[1].Title;
  EXPECT_EQ(sections[1].Content.rfind(">> std::_Nested_exception<std::logic_error>, second problem.\r\n", 0), 0u)
      << sections[1].Content;
  EXPECT_EQ(FText.find(", inner exception level 2"), std::string::npos) << "the chain stops at the reported one";
}

TEST_F(ReportContent, AFaultWhileAnExceptionIsHandledListsTheException) {
  const std::vector<TReportSection> sections = ReportOf(L"fault-while-handling");
  EXPECT_NE(FText.find("exception class    : EAccessViolation\r\n"), std::string::npos) << FText;
  ASSERT_GE(sections.size(), 2u);
  EXPECT_NE(sections[1].Title.find(", inner exception level 1"), std::string::npos) << sections[1].Title;
  EXPECT_EQ(sections[1].Content.rfind(">> std::runtime_error, first problem.\r\n", 0), 0u) << sections[1].Content;
  EXPECT_NE(LineWith(sections[1].Content, "ReportChildThrowFirstProblem"), "");
  // The listing marks where the inner exception was thrown: its innermost frame.
  const std::string throwLine = LineWith(sections[1].Content, "ReportChildThrowFirstProblem");
  const std::string throwAddress = throwLine.substr(0, throwLine.find(' '));
  const TReportSection* listing = FindSection(sections, "disassembling");
  ASSERT_NE(listing, nullptr);
  const std::string marked = LineWith(listing->Content, throwAddress);
  EXPECT_NE(marked.find('>'), std::string::npos) << throwAddress << "\n" << listing->Content;
}

}  // namespace
}  // namespace palvetta
