#pragma once
// A part of the bug report as the report tabs show it: a table of columns and rows, or,
// when no table could be recognised, its text. Texts are UTF-16 as the report's lists
// hold them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

// A colour as 0x00BBGGRR, as Windows' COLORREF.
using TRowColour = uint32_t;
constexpr TRowColour RowRgb(uint8_t red, uint8_t green, uint8_t blue) {
  return red | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}
// A heading row: never shown selected.
constexpr TRowColour kHeadingRowColour = RowRgb(255, 255, 255);
// The row of the faulting instruction.
constexpr TRowColour kFaultRowColour = RowRgb(255, 208, 208);
// The tinted columns, and the rows of a "+" and a "!" line of a fixed-pitch list.
constexpr TRowColour kBlueTint = RowRgb(240, 248, 255);
constexpr TRowColour kRedTint = RowRgb(255, 244, 244);

enum TColumnAlign { caLeft, caRight };

struct TColumn {
  std::u16string Caption;
  TColumnAlign Format = caLeft;
  bool UpperCase = false;  // cells shown in capitals
  bool operator==(const TColumn&) const = default;
};
using TColumns = std::vector<TColumn>;

struct TItem {
  std::u16string Captions;    // the row's cells joined by TAB
  TRowColour ForceColor = 0;  // the whole row's background; 0 none
  bool Title = false;         // drawn as a heading
  bool operator==(const TItem&) const = default;
};
using TItems = std::vector<TItem>;

struct TReportTable {
  TColumns Columns;
  TItems Items;
  bool ShowHeader = false;  // the list shows its column captions
  bool FixedPitch = false;  // the list or text in a fixed-pitch font
  std::u16string Text;      // shown as text when there are no columns or no rows
  bool IsList() const { return !Columns.empty() && !Items.empty(); }
};

// Columns from captions separated by "|". A caption beginning with "^" makes its column
// upper-case, one then beginning with a blank makes it right-aligned (both marks dropped).
TColumns ParseColumnHeader(std::u16string_view header);

}  // namespace palvetta
