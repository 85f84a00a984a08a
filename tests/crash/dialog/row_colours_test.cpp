/*
 * Checks, case by case, the background CellBackground picks from a row's own colour, the column
 * index and count, selection and a low-colour flag. Also checks that IsPathCell accepts only text
 * starting with a drive letter, a colon and a backslash.
 */
#include "crash/dialog/row_colours.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

TEST(CellBackground, TintedColumnsRowColoursAndSelection) {
  constexpr TRowColour kWhite = RowRgb(255, 255, 255);
  // The cases expect, with four columns, column 0 tinted blue, column 1 white and column 2 tinted
  // red. With six columns, column 4 is blue again; a single column stays white; and a row's own
  // colour overrides the column tint, selected or not.
  const struct {
    const char* Case;
    TRowColour Row;
    size_t Column;
    size_t Columns;
    bool Selected;
    bool LowColour;
    TRowColour Expected;
  } cases[] = {
      {"column 0 blue", 0, 0, 4, false, false, kBlueTint},
      {"column 1 white", 0, 1, 4, false, false, kWhite},
      {"column 2 red", 0, 2, 4, false, false, kRedTint},
      {"column 4 blue again", 0, 4, 6, false, false, kBlueTint},
      {"a single column is white", 0, 0, 1, false, false, kWhite},
      {"the row's colour wins", kFaultRowColour, 0, 4, false, false, kFaultRowColour},
      {"selected: 16 darker", 0, 0, 4, true, false, RowRgb(224, 232, 239)},
      {"selected fault row", kFaultRowColour, 3, 4, true, false, RowRgb(239, 192, 192)},
      {"low colour: blue tint to light yellow", 0, 0, 4, false, true, RowRgb(255, 255, 0)},
      {"low colour selected: olive", 0, 0, 4, true, true, RowRgb(128, 128, 0)},
      {"low colour: red tint to light cyan", 0, 2, 4, false, true, RowRgb(0, 255, 255)},
      {"low colour: fault row selected dark red", kFaultRowColour, 1, 4, true, true, RowRgb(128, 0, 0)},
      {"low colour: white selected silver", 0, 1, 4, true, true, RowRgb(192, 192, 192)},
  };
  for (const auto& c : cases) {
    // Each case's name is streamed into the failure message so the failing case can be told apart.
    EXPECT_EQ(CellBackground(c.Row, c.Column, c.Columns, c.Selected, c.LowColour), c.Expected) << c.Case;
  }
}

TEST(IsPathCell, ADriveLetterColonAndBackslash) {
  EXPECT_TRUE(IsPathCell(u"C:\\windows\\system32\\"));
  EXPECT_TRUE(IsPathCell(u"z:\\work"));
  EXPECT_FALSE(IsPathCell(u"C:/windows"));
  // A UNC path has no drive letter, so it is not a path cell here.
  EXPECT_FALSE(IsPathCell(u"\\\\server\\share"));
  // A bare drive with nothing after the colon is not accepted.
  EXPECT_FALSE(IsPathCell(u"C:"));
}

}  // namespace
}  // namespace palvetta
