#pragma once
// The call-stack tab as a table: the thread blocks of the report, each with the columns
// found in its own lines, under one header that has every kind of column some block has.

#include <string_view>

#include "crash/dialog/report_table.h"

namespace palvetta {

// text: the thread sections, each a line ">> " + its title then its frames, separated by
// an empty line. A block's heading lines (">>", also ">> created by …" inside it) and
// empty lines become heading rows; the first row of the text and a heading right after
// an empty line are titles.
TReportTable FormatCallStackTable(std::u16string_view text);

}  // namespace palvetta
