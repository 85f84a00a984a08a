#include "app/batch_colour_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palvetta {
namespace {

using enum TBatchTokenKind;

std::vector<TColourRun> AllRuns(const TBatchColourRuns& runs) {
  const auto span = runs.RunsOfLines(0, runs.LineCount() - 1);
  return {span.begin(), span.end()};
}

// Each line break is one position whatever its form, and a character counts in UTF-16
// units: "é" (two bytes) and "€" (three) one, "😀" (four) two.
TEST(BatchColourRuns, PositionsCountLineBreaksOnceAndCharactersInUtf16) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::uint32_t> lineStarts;
    std::vector<TColourRun> runs;
  } cases[] = {
      {"CR LF", "REM a\r\nGOTO x\r\n", {0, 6, 13}, {{0, 5, Comment}, {6, 4, Command}, {11, 1, Label}}},
      {"LF", "REM a\nGOTO x\n", {0, 6, 13}, {{0, 5, Comment}, {6, 4, Command}, {11, 1, Label}}},
      {"CR", "REM a\rGOTO x", {0, 6}, {{0, 5, Comment}, {6, 4, Command}, {11, 1, Label}}},
      {"blank lines", "\r\n\r\nREM", {0, 1, 2}, {{2, 3, Comment}}},
      {"two-byte", "REM \xC3\xA9\r\nCLS", {0, 6}, {{0, 5, Comment}, {6, 3, Command}}},
      {"three-byte", "ECHO \xE2\x82\xAC %x%", {0}, {{0, 4, Command}, {7, 3, Variable}}},
      {"four-byte", "ECHO \xF0\x9F\x98\x80 %x%\nCLS", {0, 12}, {{0, 4, Command}, {8, 3, Variable}, {12, 3, Command}}},
      {"plain only", "hello world", {0}, {}},
      {"empty", "", {0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TBatchColourRuns runs(c.text);
    ASSERT_EQ(runs.LineCount(), static_cast<int>(c.lineStarts.size()));
    for (int line = 0; line < runs.LineCount(); ++line)
      EXPECT_EQ(runs.LineStart(line), c.lineStarts[static_cast<std::size_t>(line)]) << line;
    EXPECT_EQ(AllRuns(runs), c.runs);
  }
}

TEST(BatchColourRuns, LinesAndTheirRuns) {
  // Line 1 has no runs; the ')' closes the block opened on line 0.
  const TBatchColourRuns runs("IF x==y (\r\n  foo\r\n) ELSE CLS\r\n");
  ASSERT_EQ(runs.LineCount(), 4);
  EXPECT_EQ(runs.LineEnd(0), 9u);
  EXPECT_EQ(runs.LineEnd(1), 15u);
  EXPECT_EQ(runs.LineStart(2), 16u);
  EXPECT_TRUE(runs.RunsOfLines(1, 1).empty());
  const auto third = runs.RunsOfLines(2, 2);
  ASSERT_EQ(third.size(), 3u);
  EXPECT_EQ(third[0], (TColourRun{16, 1, Operator}));
  EXPECT_EQ(third[2], (TColourRun{23, 3, Command}));
  EXPECT_EQ(runs.RunsOfLines(0, 2).size(), runs.RunsOfLines(0, 0).size() + 3);
  // A position belongs to the line it is in, a line break to the line it ends, and
  // anything past the end to the last line.
  const std::pair<std::uint32_t, int> at[] = {{0, 0}, {8, 0}, {9, 0}, {10, 1}, {16, 2}, {26, 2}, {27, 3}, {999, 3}};
  for (const auto& [position, line] : at) EXPECT_EQ(runs.LineAt(position), line) << position;
}

}  // namespace
}  // namespace palvetta
