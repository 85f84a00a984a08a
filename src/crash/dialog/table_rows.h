#pragma once
// The rows of a report table and the cells a list shows of them.

#include <string>
#include <string_view>
#include <vector>

#include "crash/dialog/report_table.h"

namespace palvetta {

// One row per line of the text. A row is cut only of its line break, so that each
// boundary (a 0-based position in the line as FindColumnStarts found it) still falls on
// its column; the character there becomes a TAB, for at most columnCount - 1 boundaries
// and only where the row has a character there that is not its last.
TItems BuildRows(std::u16string_view text, const std::vector<int>& boundaries, size_t columnCount);

// The cells a list shows of a row: its captions split at TAB into columns.size() cells
// (the last takes the rest), each trimmed, "&" doubled, in capitals in an upper-case
// column. A row beginning with ">>" (a heading) shows ">>" in its first cell only.
std::vector<std::u16string> ListCells(const TItem& item, const TColumns& columns);

}  // namespace palvetta
