#pragma once
// The formatters that turn a part of the bug report into a table. Each leaves the table
// without columns or rows where it recognises none; the part is then shown as its text.
// The report writes x64 addresses, 16 hexadecimal digits: the fixed column positions of
// the stack dump and the disassembly follow from that width.

#include <string_view>

#include "crash/dialog/report_table.h"

namespace palvetta {

// The report's header: one "name TAB value" line per field.
TReportTable FormatHeaderTable(std::u16string_view text);
// A hex dump (the stack dump): address, bytes, characters.
TReportTable FormatDumpTable(std::u16string_view text);
// A table found with the repeat rule under a fixed header (modules, registers).
TReportTable FormatBoundariesTable(std::u16string_view text, std::u16string_view header, bool fixedPitch);
// The processes: the header follows from the number of columns found; another number
// than the known ones leaves the text.
TReportTable FormatProcessesTable(std::u16string_view text);
// The disassembly: address, the line number when the listing has them, the instruction
// and the comment; the faulting instruction's row coloured.
TReportTable FormatDisassemblyTable(std::u16string_view text);
// Any other section: a "+"/"-" list in one fixed-pitch column, a table of columns found
// or of TAB-separated cells (with a header row when the text begins with "^"), or the
// text when most lines are long.
TReportTable FormatGenericTable(std::u16string_view text);

}  // namespace palvetta
