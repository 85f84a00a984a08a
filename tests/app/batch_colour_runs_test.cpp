#include "app/batch_colour_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/utf.h"
#include "batch_text_tokens.h"

namespace palvetta {
namespace {

using enum TBatchTokenKind;
using TLineRuns = std::vector<std::vector<TColourRun>>;

TEditorText TextOf(std::string_view utf8) {
  TEditorText text;
  text.Load(Utf8ToUtf16(utf8));
  return text;
}

TLineRuns AllRuns(TBatchColourRuns& runs, int lines) {
  TLineRuns all;
  for (int line = 0; line < lines; ++line) all.push_back(runs.RunsOf(line));
  return all;
}

// A character counts in UTF-16 units within its line: "é" (two bytes) and "€" (three)
// one, "😀" (four) two; every form of line break ends a line.
TEST(BatchColourRuns, PositionsCountCharactersInUtf16WithinTheirLine) {
  const struct {
    const char* name;
    std::string text;
    TLineRuns runs;
  } cases[] = {
      {"CR LF", "REM a\r\nGOTO x\r\n", {{{0, 5, Comment}}, {{0, 4, Command}, {5, 1, Label}}, {}}},
      {"LF", "REM a\nGOTO x\n", {{{0, 5, Comment}}, {{0, 4, Command}, {5, 1, Label}}, {}}},
      {"CR", "REM a\rGOTO x", {{{0, 5, Comment}}, {{0, 4, Command}, {5, 1, Label}}}},
      {"blank lines", "\r\n\r\nREM", {{}, {}, {{0, 3, Comment}}}},
      {"two-byte", "REM \xC3\xA9\r\nCLS", {{{0, 5, Comment}}, {{0, 3, Command}}}},
      {"three-byte", "ECHO \xE2\x82\xAC %x%", {{{0, 4, Command}, {7, 3, Variable}}}},
      {"four-byte", "ECHO \xF0\x9F\x98\x80 %x%\nCLS", {{{0, 4, Command}, {8, 3, Variable}}, {{0, 3, Command}}}},
      {"plain only", "hello world", {{}}},
      {"empty", "", {{}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TEditorText text = TextOf(c.text);
    TBatchColourRuns runs(text);
    ASSERT_EQ(text.LineCount(), static_cast<int>(c.runs.size()));
    EXPECT_EQ(AllRuns(runs, text.LineCount()), c.runs);
    EXPECT_TRUE(runs.RunsOf(text.LineCount()).empty());
  }
}

// The colours of each line as one pass over the whole text, line after line, gives them.
TLineRuns WholeTextRuns(std::string_view batch) {
  std::vector<std::size_t> lineStarts = {0};
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (batch[i] != '\r' && batch[i] != '\n') continue;
    if (batch.compare(i, 2, "\r\n") == 0) ++i;
    lineStarts.push_back(i + 1);
  }
  const auto units = [&](std::size_t from, std::size_t to) {
    return static_cast<std::uint32_t>(Utf8ToUtf16(batch.substr(from, to - from)).size());
  };
  TLineRuns runs(lineStarts.size());
  for (const TBatchToken& token : TokenizeBatchText(batch)) {
    if (token.Kind == PlainText) continue;
    const std::size_t line =
        static_cast<std::size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), token.Start) - lineStarts.begin()) - 1;
    runs[line].push_back({units(lineStarts[line], token.Start), units(token.Start, token.Start + token.Length), token.Kind});
  }
  return runs;
}

TEST(BatchColourRuns, LineByLineColoursAsTheWholeText) {
  const std::string batch =
      "@ECHO OFF\r\n"
      "IF NOT EXIST \"%~1\" (\r\n"
      "  ECHO missing ^\r\n"
      "(still echoed) > nul\r\n"
      ") ELSE (\r\n"
      "  FOR %%F IN (*.txt) DO COPY \"%%F\" \"%Target%\\\" >> log.txt 2>&1\r\n"
      ")\r\n"
      ":done\r\n"
      "SET /A n=5 & GOTO :EOF ^\r\n";
  const TEditorText text = TextOf(batch);
  const TLineRuns expected = WholeTextRuns(batch);
  TBatchColourRuns runs(text);
  EXPECT_EQ(AllRuns(runs, text.LineCount()), expected);
  // Asked for in any order, a line has the same colours.
  TBatchColourRuns fresh(text);
  for (int i = text.LineCount() - 1; i >= 0; --i)
    EXPECT_EQ(fresh.RunsOf(i), expected[static_cast<std::size_t>(i)]) << i;

  // Random texts of batch pieces, every kind of line break among them.
  static const char* const fragments[] = {
      "ECHO", "REM", "::", ":", "%", "%%", "!", "\"", "^", "(", ")", "&", "|", ">", "2",
      ">&", " ", "\r\n", "\n", "\r", "IF", "NOT", "EXIST", "==", "GOTO", "CALL", "FOR",
      "IN", "DO", "ELSE", "SET", "\xC3\xA9", "\xF0\x9F\x98\x80", "x", "=", "@", "7",
  };
  std::mt19937 random(41);
  for (int run = 0; run < 2000; ++run) {
    std::string randomBatch;
    for (int n = static_cast<int>(random() % 40); n > 0; --n) randomBatch += fragments[random() % std::size(fragments)];
    SCOPED_TRACE(randomBatch);
    const TEditorText randomText = TextOf(randomBatch);
    TBatchColourRuns randomRuns(randomText);
    ASSERT_EQ(AllRuns(randomRuns, randomText.LineCount()), WholeTextRuns(randomBatch));
  }
}

TEST(BatchColourRuns, TokenizesOnlyAsFarAsAskedAndAfreshAfterAChange) {
  TEditorText text = TextOf("IF x==y (\r\n  foo\r\n) ELSE CLS\r\nREM 4\r\nREM 5\r\n");
  TBatchColourRuns runs(text);
  EXPECT_EQ(runs.LinesTokenized(), 0);
  // The ')' closes the block opened two lines before; alone, it would be plain.
  const std::vector<TColourRun> closing = {{0, 1, Operator}, {2, 4, Command}, {7, 3, Command}};
  EXPECT_EQ(runs.RunsOf(2), closing);
  EXPECT_EQ(runs.LinesTokenized(), 3);
  EXPECT_NE(TBatchColourRuns::RunsOfLineAlone(text.Line(2)), closing);

  // A change after the lines read keeps them; one before reads again from there.
  text.Insert({4, 0}, u"@");
  runs.TextChanged(4);
  EXPECT_EQ(runs.LinesTokenized(), 3);
  runs.TextChanged(1);
  EXPECT_EQ(runs.LinesTokenized(), 1);
  // The block's opening goes.
  text.Erase({0, 7}, {0, 9});
  runs.TextChanged(0);
  EXPECT_EQ(runs.LinesTokenized(), 0);
  EXPECT_EQ(runs.RunsOf(2), TBatchColourRuns::RunsOfLineAlone(text.Line(2)));
}

}  // namespace
}  // namespace palvetta
