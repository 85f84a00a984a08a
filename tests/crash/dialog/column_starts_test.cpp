/*
 * Tests how text aligned with blanks is cut into table rows and cells. FindColumnStarts returns
 * the positions of the characters that separate columns, and turns "=" and "|" separators in the
 * text into blanks. BuildRows puts a TAB at those positions in each line to make list rows.
 * ListCells splits a row into trimmed cells under the flags ParseColumnHeader reads from a header.
 * Positions count from the start of each line as it stands, which is why rows keep their leading
 * blanks.
 */
#include "crash/dialog/column_starts.h"

#include <gtest/gtest.h>

#include <vector>

#include "crash/dialog/table_rows.h"

namespace palvetta {
namespace {

TEST(FindColumnStarts, BoundariesAndTheTextWithItsSeparatorsBlanked) {
  const struct {
    const char* Case;
    std::u16string Text;
    bool RepeatRule;
    std::vector<int> Boundaries;
    std::u16string Separated;
  } cases[] = {
      {"a run of blanks gives its last column", u"ab   cd\r\nx    yy", false, {4}, u"ab   cd\r\nx    yy"},
      {"a separator another line lacks does not hold", u"ab cd\r\nxyzzy", false, {}, u"ab cd\r\nxyzzy"},
      {"lines too short to reach a column do not count", u"ab cd ef\r\nxy", false, {2, 5}, u"ab cd ef\r\nxy"},
      {"a heading line reaches no column", u"ab cd\r\n>> heading\r\nxy zz", false, {2}, u"ab cd\r\n>> heading\r\nxy zz"},
      {"\"=\" and \"|\" hold and become blanks", u"rax = 1|a\r\nrbx = 2|b", false, {5, 7},
       u"rax   1 a\r\nrbx   2 b"},
      {"\":\" holds only followed by a blank", u"a: b:c\r\nx: y:z", false, {2}, u"a  b:c\r\nx  y:z"},
      {"the first and the last two columns are never candidates", u" a b \r\n c d ", false, {2},
       u" a b \r\n c d "},
      {"repeat rule: a blank must start a cell in two other lines", u"aa bb\r\ncc dd\r\nee ff", true, {2},
       u"aa bb\r\ncc dd\r\nee ff"},
      {"repeat rule: one other line is not enough", u"aa bb\r\ncc dd", true, {}, u"aa bb\r\ncc dd"},
      {"repeat rule: a padding blank before a blank is no start", u"aaa  b\r\nc    d\r\ne    f", true, {4},
       u"aaa  b\r\nc    d\r\ne    f"},
      {"repeat rule: a non-blank separator counts", u"a = 1\r\nb = 2\r\nc = 3", true, {3}, u"a   1\r\nb   2\r\nc   3"},
      {"one line alone: each blank run is a boundary", u"one two", true, {3}, u"one two"},
      {"no text", u"", true, {}, u""},
  };
  // The text is copied because FindColumnStarts rewrites it. A boundary is the index of the
  // separating character, and it must hold in every line long enough to reach it: in "ab cd ef"
  // with "xy" after it, 2 and 5 hold. With RepeatRule, a candidate also needs, in two other lines,
  // a separator followed directly by a non-blank. That is why, in "c    d", the blank at 3 (before
  // another blank) loses to 4.
  for (const auto& c : cases) {
    std::u16string text = c.Text;
    EXPECT_EQ(FindColumnStarts(text, c.RepeatRule), c.Boundaries) << c.Case;
    EXPECT_EQ(text, c.Separated) << c.Case;
  }
}

TEST(BuildRows, EachBoundaryTurnsIntoATabWhereItFallsInsideTheRow) {
  const struct {
    const char* Case;
    std::u16string Text;
    std::vector<int> Boundaries;
    size_t Columns;
    std::vector<std::u16string> Rows;
  } cases[] = {
      {"every boundary", u"ab cd ef", {2, 5}, 3, {u"ab\tcd\tef"}},
      {"no more than the columns allow", u"ab cd ef", {2, 5}, 2, {u"ab\tcd ef"}},
      {"not on a row's last character, nor past it", u"ab c\r\nab \r\na", {2}, 2, {u"ab\tc", u"ab ", u"a"}},
      {"an empty line is an empty row", u"a b\r\n\r\nc d", {1}, 2, {u"a\tb", u"", u"c\td"}},
      // Rows keep their leading blanks: the boundaries were found in the lines as they
      // are, so a row that starts with blanks still has its TAB on the column.
      {"a row beginning with blanks keeps its columns", u"  ab cd\r\nxxxx yy", {4}, 2, {u"  ab\tcd", u"xxxx\tyy"}},
      {"a row ending in blanks keeps them (the cells are trimmed in the list)", u"a b  ", {1}, 2, {u"a\tb  "}},
  };
  // At most Columns - 1 boundaries become TABs, and only before a row's last character. In "ab "
  // the blank at 2 is the last character, so that row stays as it is.
  for (const auto& c : cases) {
    std::vector<std::u16string> rows;
    for (const TItem& item : BuildRows(c.Text, c.Boundaries, c.Columns)) rows.push_back(item.Captions);
    EXPECT_EQ(rows, c.Rows) << c.Case;
  }
}

TEST(BuildRows, ARowIndentedInAFoundTableSplitsLikeTheOthers) {
  std::u16string text = u"  7 idle    low\r\n 12 worker  high\r\n123 main    normal";
  // With the repeat rule, the right-aligned numbers still share boundaries. The list then trims
  // each cell, so "  7" and " 12" come out as "7" and "12".
  const std::vector<int> boundaries = FindColumnStarts(text, true);
  const TColumns columns(boundaries.size() + 1);
  std::vector<std::vector<std::u16string>> cells;
  for (const TItem& row : BuildRows(text, boundaries, columns.size())) cells.push_back(ListCells(row, columns));
  EXPECT_EQ(cells, (std::vector<std::vector<std::u16string>>{
                       {u"7", u"idle", u"low"}, {u"12", u"worker", u"high"}, {u"123", u"main", u"normal"}}));
}

TEST(ListCells, TrimmedCellsWithAccessKeysDisarmedAndCapitalsWhereAsked) {
  // "^" marks the first column for capitals, so "7ffe0000" becomes "7FFE0000" and "a" becomes "A".
  // "&" is doubled so that it shows as text rather than as an access key.
  const TColumns columns = ParseColumnHeader(u"^handle|name|rest");
  const struct {
    const char* Case;
    std::u16string Captions;
    std::vector<std::u16string> Cells;
  } cases[] = {
      {"trimmed, upper-case column", u" 7ffe0000 \t a&b \tc", {u"7FFE0000", u"a&&b", u"c"}},
      {"the last column takes the rest", u"a\tb\tc\td", {u"A", u"b", u"c\td"}},
      {"missing cells are empty", u"a", {u"A", u"", u""}},
      {"a non-breaking space is no blank", u"a\t\u00a0 b\tc", {u"A", u"\u00a0 b", u"c"}},
      {"a heading shows only its mark", u">> thread $4c\tx", {u">>", u"", u""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListCells({c.Captions}, columns), c.Cells) << c.Case;
}

TEST(ParseColumnHeader, MarksForCapitalsAndRightAlignment) {
  const TColumns expected = {
      {u"handle", caLeft, true}, {u"file name", caLeft, false}, {u"version", caRight, false}, {u"rel.", caRight, true}};
  // A leading blank, after any "^", marks right alignment and is dropped from the title; blanks
  // inside a title stay.
  EXPECT_EQ(ParseColumnHeader(u"^handle|file name| version|^ rel."), expected);
}

}  // namespace
}  // namespace palvetta
