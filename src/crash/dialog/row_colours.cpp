/*
 * Chooses the background of each table cell, the colour of the selected row's frame and the row
 * line colour, and recognises cells that hold a drive path.
 */
#include "crash/dialog/row_colours.h"

namespace palvetta {

namespace {

constexpr uint8_t kSelectionDarkening = 16;

uint8_t Channel(TRowColour colour, int shift) { return static_cast<uint8_t>((colour >> shift) & 0xff); }

TRowColour Darker(TRowColour colour) {
  const auto darker = [&](int shift) {
    const uint8_t value = Channel(colour, shift);
    // A channel at or below 16 goes to 0 rather than wrapping: 255 becomes 239, 10 becomes 0.
    return static_cast<uint8_t>(value > kSelectionDarkening ? value - kSelectionDarkening : 0);
  };
  return RowRgb(darker(0), darker(8), darker(16));
}

struct TLowColour {
  TRowColour Colour;
  TRowColour Plain;
  TRowColour Selected;
};
// Maps each of the four known colours to its plain and selected replacement for low-colour
// displays; any colour not listed here is darkened as usual even then.
constexpr TLowColour kLowColours[] = {
    {kFaultRowColour, RowRgb(255, 0, 0), RowRgb(128, 0, 0)},
    {kRedTint, RowRgb(0, 255, 255), RowRgb(0, 128, 128)},
    {kBlueTint, RowRgb(255, 255, 0), RowRgb(128, 128, 0)},
    {kHeadingRowColour, RowRgb(255, 255, 255), RowRgb(192, 192, 192)},
};

}  // namespace

TRowColour CellBackground(TRowColour rowColour, size_t column, size_t columnCount, bool selected, bool lowColour) {
  TRowColour colour = rowColour;
  if (colour == 0) {
    // Zero means the row has no colour, so the columns are striped: with five columns, 0 and 4 are
    // blue, 1 and 3 white, and 2 red.
    colour = column % 2 == 1 || columnCount == 1 ? kHeadingRowColour : column % 4 == 0 ? kBlueTint : kRedTint;
  }
  if (lowColour) {
    for (const TLowColour& low : kLowColours) {
      if (low.Colour == colour) return selected ? low.Selected : low.Plain;
    }
  }
  return selected ? Darker(colour) : colour;
}

TRowColour SelectionFrameColour(bool lowColour) { return lowColour ? RowRgb(128, 128, 128) : RowRgb(176, 176, 176); }

TRowColour RowLineColour(bool lowColour) { return lowColour ? RowRgb(255, 255, 255) : RowRgb(224, 224, 224); }

bool IsPathCell(std::u16string_view text) {
  return text.size() >= 3 && ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z')) &&
         text[1] == u':' && text[2] == u'\\';
}

}  // namespace palvetta
