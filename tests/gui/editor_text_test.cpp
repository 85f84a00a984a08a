/*
 * Checks TEditorText, which holds a text as UTF-16 lines, treats CR, LF and CR LF each as a line
 * break, and gives the whole text back with CR LF breaks. The tests cover loading, the mapping
 * between flat offsets (a break counts as two units) and line/column positions, insert and erase,
 * texts loaded from bytes through a 256-entry table, and a seeded run of random edits compared
 * with a plain string. LinesOf, which reads every line from the first, is how most results are
 * compared.
 */
#include "gui/editor_text.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace palvetta {
namespace {

std::vector<std::u16string> LinesOf(const TEditorText& text) {
  std::vector<std::u16string> lines;
  for (int line = 0; line < text.LineCount(); ++line) lines.emplace_back(text.Line(line));
  return lines;
}

// Example: "a\rb\nc" gives three lines and comes back as "a\r\nb\r\nc", so Length() is 7, not 5.
// "\n\r" is LF then CR, two breaks, so three empty lines. An empty text still has one empty line.
TEST(EditorTextTest, LoadSplitsAtEveryKindOfLineBreakAndGivesCrLfBack) {
  const struct {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> lines;
    std::u16string back;
  } cases[] = {
      {"empty", u"", {u""}, u""},
      {"no final break", u"@echo off", {u"@echo off"}, u"@echo off"},
      {"final break", u"a\r\n", {u"a", u""}, u"a\r\n"},
      {"CR LF lines", u"a\r\nbc\r\nd", {u"a", u"bc", u"d"}, u"a\r\nbc\r\nd"},
      {"lone CR and LF", u"a\rb\nc", {u"a", u"b", u"c"}, u"a\r\nb\r\nc"},
      {"LF CR is two breaks", u"\n\r", {u"", u"", u""}, u"\r\n\r\n"},
      {"empty lines", u"\r\n\r\n", {u"", u"", u""}, u"\r\n\r\n"},
      {"beyond the BMP", u"caf\u00e9 \U0001F600\r\n", {u"caf\u00e9 \U0001F600", u""},
       u"caf\u00e9 \U0001F600\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditorText text;
    text.Load(c.text);
    EXPECT_EQ(LinesOf(text), c.lines);
    EXPECT_EQ(text.Text(), c.back);
    EXPECT_EQ(text.Length(), c.back.size());
  }
}

TEST(EditorTextTest, OffsetsCountALineBreakAsTwoAndMapBackToPositions) {
  TEditorText text;
  text.Load(u"ab\r\n\r\ncde");
  const struct {
    std::size_t offset;
    TTextPos position;
  } cases[] = {
      {0, {0, 0}}, {2, {0, 2}}, {4, {1, 0}}, {6, {2, 0}}, {9, {2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(text.OffsetOf(c.position), c.offset);
    EXPECT_EQ(text.PositionAt(c.offset), c.position);
  }
  // Between CR and LF, and past the end: the end of that line, of the text.
  EXPECT_EQ(text.PositionAt(3), (TTextPos{0, 2}));
  // Offset 100 and position {7,7} are both clamped to the end of the text, offset 9 or {2,3}.
  EXPECT_EQ(text.PositionAt(100), (TTextPos{2, 3}));
  EXPECT_EQ(text.OffsetOf({7, 7}), 9u);
  // The two positions are given end first: Text() takes the range between them whatever their
  // order.
  EXPECT_EQ(text.Text({2, 1}, {0, 1}), u"b\r\n\r\nc");
}

// Insert returns the position just after the inserted text. Example: "b\r\nc\nd\re" at {0,1} of
// "a-z" gives lines "ab", "c", "d" and "e-z", so the returned position is {3,1}.
TEST(EditorTextTest, InsertAndEraseWithinAndAcrossLines) {
  const struct {
    const char* name;
    std::u16string start;
    TTextPos at;
    std::u16string insert;
    TTextPos after;
    std::u16string expected;
  } inserts[] = {
      {"in a line", u"ac\r\nd", {0, 1}, u"b", {0, 2}, u"abc\r\nd"},
      {"a line break", u"ac", {0, 1}, u"\r\n", {1, 0}, u"a\r\nc"},
      {"several lines", u"a-z", {0, 1}, u"b\r\nc\nd\re", {3, 1}, u"ab\r\nc\r\nd\r\ne-z"},
      {"at the end", u"a\r\n", {1, 0}, u"b\r\n", {2, 0}, u"a\r\nb\r\n"},
      {"into an empty text", u"", {0, 0}, u"x\r\ny", {1, 1}, u"x\r\ny"},
      {"past the end is at the end", u"ab", {5, 9}, u"!", {0, 3}, u"ab!"},
  };
  for (const auto& c : inserts) {
    SCOPED_TRACE(c.name);
    TEditorText text;
    text.Load(c.start);
    EXPECT_EQ(text.Insert(c.at, c.insert), c.after);
    EXPECT_EQ(text.Text(), c.expected);
  }
  const struct {
    const char* name;
    TTextPos from;
    TTextPos to;
    std::u16string expected;
  } erases[] = {
      {"in a line", {0, 1}, {0, 3}, u"ad\r\nef\r\ngh"},
      {"a line break", {0, 4}, {1, 0}, u"abcdef\r\ngh"},
      {"across lines, backwards", {2, 1}, {0, 2}, u"abh"},
      {"everything", {0, 0}, {2, 2}, u""},
      {"nothing", {1, 1}, {1, 1}, u"abcd\r\nef\r\ngh"},
  };
  for (const auto& c : erases) {
    SCOPED_TRACE(c.name);
    TEditorText text;
    text.Load(u"abcd\r\nef\r\ngh");
    text.Erase(c.from, c.to);
    EXPECT_EQ(text.Text(), c.expected);
  }
}

// A code page's table: ASCII as it is, 0x82 "é" (as in code page 437), 0xFF a non-breaking space.
std::array<char16_t, 256> Table437ish() {
  std::array<char16_t, 256> units = {};
  // Starts from the identity, so each byte not overridden below reads as the UTF-16 unit of the
  // same value.
  for (std::size_t b = 0; b < units.size(); ++b) units[b] = static_cast<char16_t>(b);
  units[0x82] = u'\u00e9';
  units[0xFF] = u'\u00a0';
  return units;
}

TEST(EditorTextTest, ASingleByteTextIsReadThroughItsTable) {
  const std::array<char16_t, 256> table = Table437ish();
  const std::string bytes = "echo caf\x82\r\nrem\xFFx\n\rlast";
  TEditorText text;
  text.Load(TSingleByteText{bytes, &table});
  // "\n\r" is two breaks here too, which gives the empty third line.
  EXPECT_EQ(LinesOf(text), (std::vector<std::u16string>{u"echo caf\u00e9", u"rem\u00a0x", u"", u"last"}));
  EXPECT_EQ(text.Text(), u"echo caf\u00e9\r\nrem\u00a0x\r\n\r\nlast");
  EXPECT_EQ(text.Length(), text.Text().size());
  EXPECT_EQ(text.LongestLine(), 9);
  // Read, edited and read again: the line read first stays as it was read.
  const std::u16string_view first = text.Line(0);
  text.Insert({1, 3}, u"!\r\n");
  text.Erase({0, 4}, {0, 8});
  // The view taken before the edits must still read the line as first loaded, so edits must not
  // free or overwrite the storage behind a line already read.
  EXPECT_EQ(first, u"echo caf\u00e9");
  EXPECT_EQ(text.Text(), u"echo\u00e9\r\nrem!\r\n\u00a0x\r\n\r\nlast");
  // A table whose line breaks are no ASCII ones is read whole.
  std::array<char16_t, 256> odd = table;
  // With LF decoding to '|', only the CR bytes break lines: "\r\n" becomes a break followed by
  // '|', and "\n\r" becomes '|' followed by a break.
  odd['\n'] = u'|';
  text.Load(TSingleByteText{bytes, &odd});
  EXPECT_EQ(text.Text(), u"echo caf\u00e9\r\n|rem\u00a0x|\r\nlast");
}

// A text from bytes gives its line count, length and longest line before any line is read,
// and its lines in any order, as the same text loaded in UTF-16 does.
TEST(EditorTextTest, ASingleByteTextAgreesWithItsUtf16TwinBeforeAndAfterItsLinesAreRead) {
  std::array<char16_t, 256> table = {};
  // An identity table, so each byte case decodes to exactly the UTF-16 twin built below.
  for (std::size_t b = 0; b < table.size(); ++b) table[b] = static_cast<char16_t>(b);
  const char* cases[] = {
      "",
      "no break",
      "final CR LF\r\n",
      "final CR\r",
      "final LF\n",
      "a\rb\nc\r\nd",
      "\n\r\r\n\n\r",
      "short\r\nthe longest line\n\rmid\r\r\n",
      "CRs\ronly\rno\rLF\r",
  };
  for (const std::string bytes : cases) {
    SCOPED_TRACE(bytes);
    TEditorText twin;
    // Widens each char to one unit. All cases are ASCII, so the twin holds the same text.
    twin.Load(std::u16string(bytes.begin(), bytes.end()));
    TEditorText text;
    text.Load(TSingleByteText{bytes, &table});
    EXPECT_EQ(text.LineCount(), twin.LineCount());
    EXPECT_EQ(text.Length(), twin.Length());
    EXPECT_EQ(text.LongestLine(), twin.LongestLine());
    // The last line first, then the others from the start.
    EXPECT_EQ(text.Line(text.LineCount() - 1), twin.Line(twin.LineCount() - 1));
    EXPECT_EQ(LinesOf(text), LinesOf(twin));
    EXPECT_EQ(text.End(), twin.End());
  }
  // Edited after only its first line was read.
  const std::string bytes = "one\r\ntwo\r\nthree\r\nfour";
  TEditorText text;
  text.Load(TSingleByteText{bytes, &table});
  EXPECT_EQ(text.Line(0), u"one");
  text.Insert({2, 5}, u"!\r\n+");
  EXPECT_EQ(text.LineCount(), 5);
  EXPECT_EQ(text.Text(), u"one\r\ntwo\r\nthree!\r\n+\r\nfour");
}

// Many edits in a row, against the same edits on a plain string, on a text loaded in
// UTF-16 and on one loaded from bytes.
TEST(EditorTextTest, ARunOfRandomEditsKeepsTheTextAPlainStringWouldHold) {
  const std::array<char16_t, 256> table = Table437ish();
  for (const bool fromBytes : {false, true}) {
    SCOPED_TRACE(fromBytes ? "from bytes" : "from UTF-16");
    // A fixed seed makes every run repeat the same 2000 edits, so a failing step can be reproduced
    // from its trace.
    std::mt19937 random(41);
    const std::u16string pieces[] = {u"x", u"yz", u"\r\n", u"a\r\nb", u"\r\n\r\n", u"", u"long piece"};
    TEditorText text;
    std::u16string expected = u"first\r\n\u00e9second\r\n";
    const std::string bytes = "first\n\x82second\r\n";
    if (fromBytes) {
      text.Load(TSingleByteText{bytes, &table});
    } else {
      text.Load(expected);
    }
    auto randomPosition = [&] {
      // LineCount() is at least 1, even for an empty text, so the modulo never divides by zero.
      const int line = static_cast<int>(random() % static_cast<unsigned>(text.LineCount()));
      // The column ranges over 0 to LineLength inclusive, so the end of a line can be picked.
      return TTextPos{line, static_cast<int>(random() % static_cast<unsigned>(text.LineLength(line) + 1))};
    };
    for (int step = 0; step < 2000; ++step) {
      SCOPED_TRACE(step);
      const TTextPos from = randomPosition();
      // One step in three on average erases, and the others insert.
      if (random() % 3 == 0) {
        const TTextPos to = randomPosition();
        // Erase takes its positions in either order, so the plain string erases between the
        // smaller and the larger offset.
        const std::size_t a = text.OffsetOf(std::min(from, to));
        const std::size_t b = text.OffsetOf(std::max(from, to));
        EXPECT_EQ(text.Text(from, to), expected.substr(a, b - a));
        expected.erase(a, b - a);
        text.Erase(from, to);
      } else {
        // The pieces include an empty one, single and double breaks, and a piece with a break
        // inside.
        const std::u16string& piece = pieces[random() % std::size(pieces)];
        const std::size_t at = text.OffsetOf(from);
        expected.insert(at, piece);
        // Insert returns the position just after the piece, so its offset must be the insertion
        // offset plus the piece's size.
        EXPECT_EQ(text.OffsetOf(text.Insert(from, piece)), at + piece.size());
      }
      // ASSERT stops at the first step that diverges instead of reporting every later step as a
      // failure.
      ASSERT_EQ(text.Text(), expected);
      ASSERT_EQ(text.Length(), expected.size());
    }
    // Recomputes the longest line from scratch to check the value LongestLine() keeps through the
    // edits.
    std::size_t longest = 0;
    for (int line = 0; line < text.LineCount(); ++line)
      longest = std::max(longest, text.Line(line).size());
    EXPECT_EQ(text.LongestLine(), static_cast<int>(longest));
  }
}

}  // namespace
}  // namespace palvetta
