/*
 * Splits a caption list at each "|" into columns, one more than there are bars, so an empty header
 * gives one column with an empty caption.
 */
#include "crash/dialog/report_table.h"

namespace palvetta {

TColumns ParseColumnHeader(std::u16string_view header) {
  TColumns columns;
  for (;;) {
    const size_t bar = header.find(u'|');
    std::u16string_view caption = header.substr(0, bar);
    TColumn column;
    if (!caption.empty() && caption.front() == u'^') {
      column.UpperCase = true;
      caption.remove_prefix(1);
    }
    // The blank is tested only after "^" is removed, so " ^x" keeps its "^" in the caption.
    if (!caption.empty() && caption.front() == u' ') {
      column.Format = caRight;
      caption.remove_prefix(1);
    }
    column.Caption = caption;
    columns.push_back(std::move(column));
    if (bar == std::u16string_view::npos) return columns;
    header.remove_prefix(bar + 1);
  }
}

}  // namespace palvetta
