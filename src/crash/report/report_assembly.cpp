/*
 * Joins the header lines and sections into one text. The longest header name sets the padding, so
 * every ": " falls in the same column. Each section's content is split into lines and cleaned by
 * the two helpers before AssembleReportText.
 */
#include "crash/report/report_assembly.h"

#include <algorithm>
#include <string_view>

#include "crash/report/header_values.h"

namespace palvetta {

namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// Trailing blanks and control characters go; leading ones stay (they indent).
std::u16string_view WithoutTrailingBlanks(std::u16string_view line) {
  size_t end = line.size();
  while (end > 0 && line[end - 1] <= u' ') --end;
  return line.substr(0, end);
}

// Every line gets a line break before it, the first included, so the title written just before
// stays on its own line. Empty content gives one "." line. Example: "a\r\n\r\nb" gives "a", "."
// and "b".
void AppendSectionLines(std::u16string& out, std::u16string_view content) {
  size_t start = 0;
  while (true) {
    const size_t end = content.find_first_of(u"\r\n", start);
    const std::u16string_view line =
        WithoutTrailingBlanks(content.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos
                                                                                     : end - start));
    out += kLineBreak;
    if (line.empty()) {
      out += u'.';
    } else {
      out += line;
    }
    if (end == std::u16string_view::npos) return;
    start = end + 1;
    // A CR directly followed by LF counts as one break; a lone CR or LF ends a line by itself.
    if (content[end] == u'\r' && start < content.size() && content[start] == u'\n') ++start;
  }
}

}  // namespace

std::u16string AssembleReportText(std::span<const TReportItem> header, std::span<const TReportItem> sections) {
  size_t width = 0;
  for (const TReportItem& line : header) width = std::max(width, line.Name.size());
  std::u16string text;
  for (const TReportItem& line : header) {
    if (!text.empty()) text += kLineBreak;
    text += line.Name;
    // Example: the names "type" and "exception class" give width 15. "type" then gets 12 blanks,
    // and both colons land one column past the longest name.
    text.append(width + 1 - line.Name.size(), u' ');
    text += u": ";
    text += SingleLineValue(line.Content);
  }
  for (const TReportItem& section : sections) {
    text += kLineBreak;
    text += kLineBreak;
    text += section.Name;
    // A title with a colon anywhere in it gets no colon added.
    if (section.Name.find(u':') == std::u16string::npos) text += u':';
    AppendSectionLines(text, section.Content);
  }
  return text;
}

}  // namespace palvetta
