/*
 * Turns a part's text into list rows and splits them back into cells. BuildRows marks each column
 * boundary in a line by overwriting the character there with a TAB. ListCells splits the captions
 * at those TABs, so both rely on a row holding at most columnCount - 1 TABs.
 */
#include "crash/dialog/table_rows.h"

#include <algorithm>

#include "crash/dialog/table_text.h"

namespace palvetta {

TItems BuildRows(std::u16string_view text, const std::vector<int>& boundaries, size_t columnCount) {
  TItems rows;
  // With no columns no TAB is set, and boundaries beyond columnCount - 1 are ignored: 5 boundaries
  // and 3 columns give 2 TABs.
  const size_t tabs = columnCount == 0 ? 0 : std::min(boundaries.size(), columnCount - 1);
  for (const std::u16string_view line : TextLines(text)) {
    TItem row;
    row.Captions = line;
    for (size_t i = 0; i < tabs; ++i) {
      const size_t at = static_cast<size_t>(boundaries[i]);
      // A boundary at or past a short line's last character is skipped, so that row has fewer TABs
      // and its later cells come out empty in ListCells.
      if (at + 1 < row.Captions.size()) row.Captions[at] = u'\t';
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::u16string> ListCells(const TItem& item, const TColumns& columns) {
  std::vector<std::u16string> cells(columns.size());
  if (cells.empty()) return cells;
  if (StartsWith(item.Captions, u">>")) {
    cells[0] = u">>";
    return cells;
  }
  std::u16string_view rest = item.Captions;
  for (size_t column = 0; column < columns.size(); ++column) {
    std::u16string_view cell = rest;
    const size_t tab = rest.find(u'\t');
    // The last column takes the rest of the line, TABs included. Once no TAB is left, every later
    // cell is empty.
    if (column + 1 < columns.size() && tab != std::u16string_view::npos) {
      cell = rest.substr(0, tab);
      rest.remove_prefix(tab + 1);
    } else {
      rest = {};
    }
    std::u16string shown;
    for (const char16_t c : TrimCell(cell)) {
      shown += c;
      if (c == u'&') shown += u'&';
    }
    cells[column] = columns[column].UpperCase ? UpperAscii(shown) : shown;
  }
  return cells;
}

}  // namespace palvetta
