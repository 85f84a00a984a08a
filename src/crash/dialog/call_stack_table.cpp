/*
 * Turns the call-stack text into one report table. SplitPieces cuts the text into thread blocks,
 * and FindColumnKinds finds each block's column boundaries with FindColumnStarts and decides which
 * column holds the relative address, module, unit, line, relative line and function.
 * FormatCallStackTable builds one header from the kinds some block has. It writes each frame line
 * as its address cell followed by a tab-separated cell for every such kind, empty where the block
 * lacks it. Heading and empty lines become rows with their whole text as caption.
 */
#include "crash/dialog/call_stack_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "crash/dialog/column_starts.h"
#include "crash/dialog/table_text.h"

namespace palvetta {

namespace {

// The kinds of column a thread block can have, in the header's order after the address.
enum TFrameColumn { fcRelAddr, fcModule, fcUnit, fcLine, fcRelLine, fcFunc, fcCount };
// Appended after "^address" in TFrameColumn order, one for each kind that some block has.
constexpr std::array<const char16_t*, fcCount> kFrameCaptions = {u"|^ rel.", u"|module", u"|unit",
                                                                  u"| line",  u"| rel.",  u"|function"};

// One thread block: its lines, where its columns are and which column holds what (column
// n runs from boundary n - 1 to boundary n; -1: the block has none of that kind).
struct TPiece {
  std::vector<std::u16string> Lines;
  // Boundary positions from FindColumnStarts, ascending; column 0 is the address.
  std::vector<int> Cols;
  std::array<int, fcCount> Kind{-1, -1, -1, -1, -1, -1};
};

// Such lines are not frames: they open blocks, become heading rows and are skipped by every column
// check.
bool IsHeadingLine(std::u16string_view line) { return line.empty() || StartsWith(line, u">>"); }

std::vector<TPiece> SplitPieces(std::u16string_view text) {
  std::vector<TPiece> pieces;
  bool previousHasContent = false;
  for (const std::u16string_view line : TextLines(text)) {
    // An empty line after frames opens the next block, and the ">>" title right after it joins
    // that block because the empty line had no content; ">> created" lines stay in their thread's
    // block.
    const bool startsPiece =
        pieces.empty() || (IsHeadingLine(line) && previousHasContent && !StartsWith(line, u">> created"));
    if (startsPiece) pieces.emplace_back();
    pieces.back().Lines.emplace_back(line);
    previousHasContent = !line.empty();
  }
  return pieces;
}

// The cell of column n in a line, without the boundary characters around it; empty when
// the line does not reach it.
std::u16string_view Cell(std::u16string_view line, const std::vector<int>& cols, int n) {
  // Column n starts one past boundary n - 1, skipping the separator character; the last column
  // runs to the line's end.
  const size_t start = n == 0 ? 0 : static_cast<size_t>(cols[n - 1]) + 1;
  const size_t end = n < static_cast<int>(cols.size()) ? static_cast<size_t>(cols[n]) : line.size();
  if (start >= line.size()) return {};
  return line.substr(start, std::min(end, line.size()) - start);
}

// The frame lines of a block (its heading and empty lines left out).
template <class F>
bool EveryFrameLine(const TPiece& piece, F&& check) {
  for (const std::u16string& line : piece.Lines) {
    if (!IsHeadingLine(line) && !check(std::u16string_view(line))) return false;
  }
  return true;
}

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool HasRelativeAddress(const TPiece& piece) {
  // With fewer than two boundaries there is no column between address and module to test.
  if (piece.Cols.size() < 2) return false;
  const size_t start = static_cast<size_t>(piece.Cols[0]) + 1;
  const size_t end = static_cast<size_t>(piece.Cols[1]);
  return EveryFrameLine(piece, [&](std::u16string_view line) {
    // A line that ends before the column passes; a longer one needs "+" then only hex digits, as
    // in "+1A3F".
    if (line.size() <= end) return true;
    if (line[start] != u'+') return false;
    for (size_t at = start + 1; at < end; ++at) {
      if (!IsHexDigit(line[at])) return false;
    }
    return true;
  });
}

// Blanks, then decimal digits only.
bool IsLineNumberCell(std::u16string_view cell) {
  // A blank cell counts, so a frame without a line number does not rule the column out.
  size_t at = cell.find_first_not_of(u' ');
  if (at == std::u16string_view::npos) return true;
  for (; at < cell.size(); ++at) {
    if (cell[at] < u'0' || cell[at] > u'9') return false;
  }
  return true;
}

bool IsIdentifier(std::u16string_view text) {
  if (text.empty() || (text[0] >= u'0' && text[0] <= u'9')) return false;
  for (const char16_t c : text) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    if (!letter && !(c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

// A unit's name as a frame writes it: a source or object file.
bool IsUnitCell(std::u16string_view cell) {
  // Every ".obj" and every "." and ":" are removed before the identifier test, so
  // "System.SysUtils.pas" becomes "SystemSysUtilspas" and passes.
  std::u16string name = LowerAscii(TrimCell(cell));
  for (size_t at = name.find(u".obj"); at != std::u16string::npos; at = name.find(u".obj")) name.erase(at, 4);
  std::erase_if(name, [](char16_t c) { return c == u'.' || c == u':'; });
  return name.empty() || IsIdentifier(name) || StartsWith(name, u"public%") || StartsWith(name, u"segment%");
}

template <class F>
bool EveryCell(const TPiece& piece, int column, F&& check) {
  return EveryFrameLine(piece, [&](std::u16string_view line) {
    const size_t start = column == 0 ? 0 : static_cast<size_t>(piece.Cols[column - 1]) + 1;
    // A line too short to reach the column passes the check.
    return line.size() <= start || check(Cell(line, piece.Cols, column));
  });
}

void FindColumnKinds(TPiece& piece) {
  // The block is joined with CR LF so that FindColumnStarts sees it as one text; the repeat rule
  // is off.
  std::u16string text;
  for (size_t i = 0; i < piece.Lines.size(); ++i) {
    if (i > 0) text += u"\r\n";
    text += piece.Lines[i];
  }
  piece.Cols = FindColumnStarts(text, false);
  // The separators found are blanks now in every line.
  piece.Lines.clear();
  for (const std::u16string_view line : TextLines(text)) piece.Lines.emplace_back(line);

  const int boundaries = static_cast<int>(piece.Cols.size());
  const int columns = boundaries + 1;
  std::array<int, fcCount>& kind = piece.Kind;
  // The module is column 1, or column 2 when a relative address column comes between.
  kind[fcModule] = 1;
  const bool relative = HasRelativeAddress(piece);
  if (relative) {
    kind[fcRelAddr] = 1;
    kind[fcModule] = 2;
  }
  // A block without enough boundaries has no module column.
  if (boundaries < kind[fcModule]) kind[fcModule] = -1;

  // The search starts past address, optional relative address, module and one unit column. With 5
  // columns and line numbers in column 3, the unit is 2 and the function is 4; with 6 columns, 4
  // is the relative line and 5 the function.
  for (int column = relative ? 4 : 3; column < columns; ++column) {
    if (!EveryCell(piece, column, IsLineNumberCell)) continue;
    kind[fcLine] = column;
    kind[fcUnit] = column - 1;
    const int after = columns - 1 - column;
    if (after >= 2) {
      kind[fcRelLine] = column + 1;
      kind[fcFunc] = column + 2;
    } else if (after == 1) {
      kind[fcFunc] = column + 1;
    }
    break;
  }
  // Without a line column, the first column whose cells all look like units is taken: with exactly
  // one column after it, it is the unit and that one the function; otherwise it is the function.
  if (kind[fcLine] < 0) {
    for (int column = relative ? 3 : 2; column < columns; ++column) {
      if (!EveryCell(piece, column, IsUnitCell)) continue;
      if (columns - 1 - column == 1) {
        kind[fcUnit] = column;
        kind[fcFunc] = column + 1;
      } else {
        kind[fcFunc] = column;
      }
      break;
    }
  }
  // Last resort by count alone: three boundaries give unit 2 and function 3, two give function 2.
  if (kind[fcUnit] < 0 && kind[fcFunc] < 0) {
    if (boundaries == 3) {
      kind[fcUnit] = 2;
      kind[fcFunc] = 3;
    } else if (boundaries == 2) {
      kind[fcFunc] = 2;
    }
  }
}

// The text of a kind's cell in a frame line: the module reaches up to the unit, the
// function (the last column) takes the rest of the line.
std::u16string_view KindCell(const TPiece& piece, std::u16string_view line, int kind) {
  const int column = piece.Kind[kind];
  if (column < 0) return {};
  const size_t start = column == 0 ? 0 : static_cast<size_t>(piece.Cols[column - 1]) + 1;
  if (start >= line.size()) return {};
  int last = column;
  // The module spans every column up to the unit's, so a module name that a boundary split stays
  // whole.
  if (kind == fcModule && piece.Kind[fcUnit] > column) last = piece.Kind[fcUnit] - 1;
  // The function runs to the line's end, whatever boundaries lie in it.
  if (kind == fcFunc) last = static_cast<int>(piece.Cols.size());
  const size_t end = last < static_cast<int>(piece.Cols.size()) ? static_cast<size_t>(piece.Cols[last]) : line.size();
  return line.substr(start, std::min(end, line.size()) - start);
}

}  // namespace

TReportTable FormatCallStackTable(std::u16string_view text) {
  std::vector<TPiece> pieces = SplitPieces(text);
  // A kind counts when at least one block has it; the header and every frame row then get a cell
  // for it, so the rows of all blocks line up.
  std::array<bool, fcCount> used{};
  for (TPiece& piece : pieces) {
    FindColumnKinds(piece);
    for (int kind = 0; kind < fcCount; ++kind) used[kind] = used[kind] || piece.Kind[kind] >= 0;
  }

  TReportTable table;
  table.Text = text;
  table.ShowHeader = true;
  std::u16string header = u"^address";
  for (int kind = 0; kind < fcCount; ++kind) {
    if (used[kind]) header += kFrameCaptions[kind];
  }
  table.Columns = ParseColumnHeader(header);

  // A text that opens with an internal error does not make its first row a title.
  const bool internalError = StartsWith(text, u">> internal error");
  bool afterEmpty = false;
  for (const TPiece& piece : pieces) {
    for (const std::u16string& line : piece.Lines) {
      TItem row;
      if (IsHeadingLine(line)) {
        row.Captions = line;
        row.ForceColor = kHeadingRowColour;
        // A heading or empty line is a title when it is the table's first row (except after an
        // internal error) or directly follows an empty line.
        row.Title = (table.Items.empty() && !internalError) || afterEmpty;
      } else {
        // The address cell is the text before the first boundary, or the whole line when the block
        // found no columns.
        row.Captions = piece.Cols.empty() ? line : line.substr(0, static_cast<size_t>(piece.Cols[0]));
        for (int kind = 0; kind < fcCount; ++kind) {
          if (!used[kind]) continue;
          row.Captions += u'\t';
          // KindCell gives an empty cell for a kind the block lacks, so every frame row has the
          // same number of tabs.
          row.Captions += KindCell(piece, line, kind);
        }
      }
      afterEmpty = line.empty();
      table.Items.push_back(std::move(row));
    }
  }
  return table;
}

}  // namespace palvetta
