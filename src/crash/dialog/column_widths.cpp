/*
 * Adds the view's spare width to the widest left-aligned column; on a tie the first such column
 * gets it.
 */
#include "crash/dialog/column_widths.h"

#include <numeric>

namespace palvetta {

void GiveRoomLeftToWidestText(std::vector<int>& widths, const TColumns& columns, int viewWidth) {
  const int room = viewWidth - std::accumulate(widths.begin(), widths.end(), 0);
  if (room <= 0) return;
  size_t widest = widths.size();
  for (size_t column = 0; column < widths.size() && column < columns.size(); ++column) {
    if (columns[column].Format != caLeft) continue;
    // widest == widths.size() means none found yet; widths beyond columns' size are never chosen.
    if (widest == widths.size() || widths[column] > widths[widest]) widest = column;
  }
  if (widest < widths.size()) widths[widest] += room;
}

}  // namespace palvetta
