#pragma once
// Small text rules the report tables share: the line table of a part's text and the
// trimming of a cell.

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

// A line of a text: where it starts (0-based) and its length, -1 for a line beginning
// with ">>" (a heading, which no column search looks at). Lines are separated by CR LF.
struct TTextLine {
  size_t Start = 0;
  int Len = 0;
};
std::vector<TTextLine> LineTable(std::u16string_view text);

// The text's lines without their CR LF.
std::vector<std::u16string_view> TextLines(std::u16string_view text);

// Without blanks and control characters (TAB too) at either end.
std::u16string_view TrimCell(std::u16string_view text);

bool StartsWith(std::u16string_view text, std::u16string_view prefix);
bool Contains(std::u16string_view text, std::u16string_view part);
// ASCII letters in lower case.
std::u16string LowerAscii(std::u16string_view text);
std::u16string UpperAscii(std::u16string_view text);

}  // namespace palvetta
