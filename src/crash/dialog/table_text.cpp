/*
 * Splits a part's text at CR LF and records each line's offset and length, with -1 as the length
 * of a ">>" heading line. The other helpers trim cells, test prefixes and substrings, and change
 * the case of ASCII letters only.
 */
#include "crash/dialog/table_text.h"

namespace palvetta {

std::vector<std::u16string_view> TextLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  size_t start = 0;
  for (;;) {
    // Only the CR LF pair ends a line: a lone LF stays inside its line. A text ending in CR LF
    // gives one more, empty, line.
    const size_t end = text.find(u"\r\n", start);
    if (end == std::u16string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
}

std::vector<TTextLine> LineTable(std::u16string_view text) {
  std::vector<TTextLine> table;
  for (const std::u16string_view line : TextLines(text)) {
    // The offset comes from the view's pointer, which works because TextLines returns views into
    // this same text.
    const size_t start = static_cast<size_t>(line.data() - text.data());
    table.push_back({start, StartsWith(line, u">>") ? -1 : static_cast<int>(line.size())});
  }
  return table;
}

std::u16string_view TrimCell(std::u16string_view text) {
  while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() <= u' ') text.remove_suffix(1);
  return text;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

std::u16string UpperAscii(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

}  // namespace palvetta
