#pragma once
// The colours of a report table's rows as the list draws them.

#include <cstddef>
#include <string_view>

#include "crash/dialog/report_table.h"

namespace palvetta {

// A cell's background: the row's colour when it has one; else white in odd columns and in
// a list of one column, a blue tint in columns 0, 4, 8, … and a red tint in columns 2,
// 6, 10, …. A selected row is 16 darker in each channel. On a display of fewer than 15
// bits per pixel the known colours become system colours (white, and selected silver;
// the tints light yellow and light cyan, selected olive and teal; the fault red, selected
// dark red).
TRowColour CellBackground(TRowColour rowColour, size_t column, size_t columnCount, bool selected, bool lowColour);

// The frame around a selected row, and the line below an unselected one.
TRowColour SelectionFrameColour(bool lowColour);
TRowColour RowLineColour(bool lowColour);

// A cell beginning like "C:\" is a path: it is shortened in its middle.
bool IsPathCell(std::u16string_view text);

}  // namespace palvetta
