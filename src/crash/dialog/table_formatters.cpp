#include "crash/dialog/table_formatters.h"

#include <algorithm>
#include <string>
#include <vector>

#include "crash/dialog/column_starts.h"
#include "crash/dialog/table_rows.h"
#include "crash/dialog/table_text.h"
#include "crash/report/context_text.h"

namespace palvetta {

namespace {

// The report writes x64 addresses with this many hexadecimal digits.
constexpr int kAddressDigits = 16;

// A dump line: the address, two blanks, the bytes with "- " after the eighth, a blank,
// the characters. The TABs fall on the second blank after the address and on the blank
// before the characters.
constexpr int kDumpBytesTab = kAddressDigits + 1;
constexpr int kDumpCharsTab = kDumpBytesTab + static_cast<int>(kStackDumpLineBytes) * 3 + 3;

// A listing line: the address, a blank, the line number when known, the fault mark ">",
// the instruction. The mark is looked for where the address, a line number and the mark
// fit; right behind the address's blank there is no line number column.
constexpr int kListingAddressTab = kAddressDigits;
constexpr int kListingMarkSearch = kAddressDigits + 18;
constexpr int kListingMarkWithoutLine = kAddressDigits + 2;

// A separator line of the listing loses the dashes where the address, line number and
// mark columns are, and the TABs that fell there with them.
constexpr size_t kSeparatorCut = kListingMarkSearch + 2;

constexpr char16_t kNoBreakSpace = u'\u00a0';
// A generic part with more long lines than this many times fewer short ones is text.
constexpr size_t kLongLine = 80;

// A line that names a place in the listing ("public Unit.Function:", "loc_1400010a0:"):
// neither an instruction (it begins with the address) nor a separator or an empty line.
bool IsListingLabel(std::u16string_view line) {
  if (line.empty() || StartsWith(line, u"; --")) return false;
  if (line.size() <= static_cast<size_t>(kAddressDigits) || line[kAddressDigits] != u' ') return true;
  for (const char16_t c : line.substr(0, kAddressDigits)) {
    const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!hex) return true;
  }
  return false;
}

TReportTable TableOf(std::u16string_view text, std::u16string_view header, bool fixedPitch) {
  TReportTable table;
  table.Text = text;
  table.Columns = ParseColumnHeader(header);
  table.ShowHeader = true;
  table.FixedPitch = fixedPitch;
  return table;
}

}  // namespace

TReportTable FormatHeaderTable(std::u16string_view text) {
  TReportTable table = TableOf(text, u"description|value", false);
  table.Items = BuildRows(text, {}, table.Columns.size());
  return table;
}

TReportTable FormatDumpTable(std::u16string_view text) {
  TReportTable table = TableOf(text, u"address|data - hexadecimal|data - chars", true);
  table.Items = BuildRows(text, {kDumpBytesTab, kDumpCharsTab}, table.Columns.size());
  return table;
}

TReportTable FormatBoundariesTable(std::u16string_view text, std::u16string_view header, bool fixedPitch) {
  TReportTable table = TableOf(text, header, fixedPitch);
  std::u16string separated(text);
  const std::vector<int> boundaries = FindColumnStarts(separated, true);
  table.Items = BuildRows(separated, boundaries, table.Columns.size());
  return table;
}

TReportTable FormatProcessesTable(std::u16string_view text) {
  std::u16string separated(text);
  const size_t boundaries = FindColumnStarts(separated, true).size();
  const char16_t* header = boundaries == 3   ? u"^id|file name|priority|path"
                           : boundaries == 4 ? u"^id|file name|session|priority|path"
                           : boundaries == 5 ? u"^id|file name|gdi objects|user objects|priority|path"
                           : boundaries == 6 ? u"^id|file name|session|gdi objects|user objects|priority|path"
                                             : nullptr;
  if (!header) {
    TReportTable table;
    table.Text = text;
    return table;
  }
  return FormatBoundariesTable(text, header, false);
}

TReportTable FormatDisassemblyTable(std::u16string_view text) {
  // Where the first line with a fault mark has it.
  size_t mark = std::u16string_view::npos;
  for (const std::u16string_view line : TextLines(text)) {
    mark = line.substr(0, kListingMarkSearch).find(u'>');
    if (mark != std::u16string_view::npos) break;
  }
  const bool lineColumn = mark != std::u16string_view::npos && mark >= kListingMarkWithoutLine;
  std::vector<int> boundaries{kListingAddressTab};
  if (lineColumn) boundaries.push_back(static_cast<int>(mark) - 1);

  // The comments make a column of their own; a separator line stays whole.
  std::u16string commented;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == u';' && !StartsWith(text.substr(at), u"; --")) commented += u'\t';
    commented += text[at];
  }

  TReportTable table =
      TableOf(text, lineColumn ? u"address|line|asm code|comments" : u"address|asm code|comments", true);
  table.Items = BuildRows(commented, boundaries, table.Columns.size());
  const std::vector<std::u16string_view> lines = TextLines(commented);
  for (size_t index = 0; index < table.Items.size(); ++index) {
    TItem& row = table.Items[index];
    // A label has no address to split off: a cut at the columns would take a character
    // of its name. It stands whole in the code column.
    if (index < lines.size() && IsListingLabel(lines[index])) {
      row.Captions = std::u16string(boundaries.size(), u'\t') + std::u16string(lines[index]);
      continue;
    }
    if (mark != std::u16string_view::npos && mark < row.Captions.size()) {
      char16_t& marked = row.Captions[mark];
      if (marked == u'>') row.ForceColor = kFaultRowColour;
      if (marked == u'>' || marked == u' ') marked = kNoBreakSpace;
    }
    const size_t separator = row.Captions.find(u"; --");
    if (separator != std::u16string::npos) row.Captions.erase(separator + 2, kSeparatorCut);
  }
  return table;
}

namespace {

// Every line's first non-blank is "+" or "-"; the first line may begin with "!" instead.
bool IsPlusMinusList(const std::vector<std::u16string_view>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == 0 && StartsWith(lines[i], u"!")) continue;
    const size_t first = lines[i].find_first_not_of(u' ');
    if (first == std::u16string_view::npos || (lines[i][first] != u'+' && lines[i][first] != u'-')) return false;
  }
  return true;
}

TReportTable PlusMinusTable(const std::vector<std::u16string_view>& lines) {
  TReportTable table;
  table.FixedPitch = true;
  table.Columns.resize(1);
  for (const std::u16string_view line : lines) {
    TItem row;
    row.Captions = line;
    for (size_t at = 0; at < row.Captions.size() && row.Captions[at] == u' '; ++at) row.Captions[at] = kNoBreakSpace;
    if (StartsWith(row.Captions, u"+")) row.ForceColor = kBlueTint;
    if (StartsWith(row.Captions, u"!")) row.ForceColor = kRedTint;
    table.Items.push_back(std::move(row));
  }
  if (StartsWith(table.Items.front().Captions, u"!")) table.Items.front().Captions.erase(0, 1);
  return table;
}

}  // namespace

TReportTable FormatGenericTable(std::u16string_view text) {
  const std::vector<std::u16string_view> lines = TextLines(text);
  const bool withHeader = StartsWith(text, u"^");
  const size_t longLines = static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [](std::u16string_view line) { return line.size() > kLongLine; }));
  const bool plusMinus = IsPlusMinusList(lines);
  TReportTable table;
  table.Text = text;
  table.FixedPitch = plusMinus;
  if (!withHeader && !(lines.size() >= 2 && 5 * longLines < lines.size() - longLines)) return table;

  if (plusMinus) {
    TReportTable list = PlusMinusTable(lines);
    list.Text = text;
    return list;
  }
  std::u16string cells(text);
  size_t columnCount = 0;
  std::vector<int> boundaries;
  if (!Contains(text, u"\t")) {
    boundaries = FindColumnStarts(cells, true);
    columnCount = boundaries.size() + 1;
  } else {
    for (const std::u16string_view line : lines) {
      columnCount = std::max(columnCount, static_cast<size_t>(std::count(line.begin(), line.end(), u'\t')) + 1);
    }
  }
  table.Columns.resize(columnCount);
  table.Items = BuildRows(cells, boundaries, columnCount);
  if (withHeader) {
    const std::u16string captions = table.Items.front().Captions.substr(1);
    table.Items.erase(table.Items.begin());
    std::u16string header;
    for (const char16_t c : captions) header += c == u'\t' ? u'|' : c;
    TColumns named = ParseColumnHeader(header);
    for (size_t i = 0; i < named.size() && i < columnCount; ++i) {
      // The padding of a column found in the text is no part of its caption.
      std::u16string& caption = named[i].Caption;
      caption.erase(caption.find_last_not_of(u' ') + 1);
      table.Columns[i] = std::move(named[i]);
    }
    table.ShowHeader = true;
  }
  return table;
}

}  // namespace palvetta
