#pragma once
// The text of the text editor: lines of UTF-16 text without their line breaks. Loading
// keeps the whole text in one buffer and indexes its lines in one pass, so a text of
// millions of characters loads in a moment; an edited line is written anew at the
// buffer's end, and its old characters stay unused until the next load.
//
// Positions are (line, column), a column counting UTF-16 units. Offsets count the units
// of the whole text as Text() gives it, a line break being two (CR LF).

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

struct TTextPos {
  int Line = 0;
  int Column = 0;

  friend auto operator<=>(const TTextPos&, const TTextPos&) = default;
};

class TEditorText {
 public:
  TEditorText() { Load({}); }

  // Replaces the whole text. CR LF, a lone CR and a lone LF each end a line; a final line
  // break is followed by an empty last line.
  void Load(std::u16string text);

  // At least one line, also for an empty text.
  int LineCount() const { return static_cast<int>(FLines.size()); }
  std::u16string_view Line(int line) const;
  int LineLength(int line) const { return static_cast<int>(FLines[static_cast<std::size_t>(line)].Length); }
  // The last position of the text.
  TTextPos End() const { return {LineCount() - 1, LineLength(LineCount() - 1)}; }
  // The nearest position inside the text.
  TTextPos Clamp(TTextPos at) const;

  // The text between two positions (in either order), lines joined by CR LF.
  std::u16string Text(TTextPos from, TTextPos to) const;
  std::u16string Text() const { return Text({}, End()); }
  // Units of Text(), and the offset of a position in it and back. An offset within a line
  // break, or past the end, gives the end of that line or of the text.
  std::size_t Length() const;
  std::size_t OffsetOf(TTextPos at) const;
  TTextPos PositionAt(std::size_t offset) const;
  // The length of the longest line, for the editor's horizontal extent.
  int LongestLine() const;

  // Inserts the text (its line breaks as Load reads them) and returns the position after it.
  TTextPos Insert(TTextPos at, std::u16string_view text);
  // Removes the text between two positions (in either order).
  void Erase(TTextPos from, TTextPos to);

 private:
  struct TSpan {
    std::size_t Start;   // in FBuffer
    std::size_t Length;
  };
  // Appends the line's pieces to the buffer as one new line's characters.
  TSpan Append(std::u16string_view first, std::u16string_view second);
  void Changed() { FIndexValid = false; }
  void BuildIndex() const;

  std::u16string FBuffer;
  std::vector<TSpan> FLines;
  // Built on demand after a change: each line's offset in Text(), and the longest line.
  mutable std::vector<std::size_t> FLineOffsets;
  mutable int FLongestLine = 0;
  mutable bool FIndexValid = false;
};

// Splits text at its line breaks (CR LF, CR, LF) and calls take(line) for each line,
// the empty line after a final break included.
template <typename TTake>
void ForEachLine(std::u16string_view text, TTake&& take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    take(text.substr(start, i - start));
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  take(text.substr(start));
}

}  // namespace palvetta
