#pragma once
// The text of the text editor: lines of UTF-16 text without their line breaks. Loading
// copies nothing: a UTF-16 text is kept as given and indexed in one pass, and a text of a
// single-byte code page stays in its bytes, each line turned into UTF-16 when it is first
// read. Fresh memory is dear (the system maps it a page at a time): the bytes are read
// once for their line count and longest line, and a line's place is written only when it
// or a line after it is first needed, so a text of millions of characters loads in a
// moment and shows its first screen without indexing the rest. Edited lines are written anew in
// blocks that never move, so a line once read stays readable until the next load.
//
// Positions are (line, column), a column counting UTF-16 units. Offsets count the units
// of the whole text as Text() gives it, a line break being two (CR LF).

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/line_extents.h"

namespace palvetta {

struct TTextPos {
  int Line = 0;
  int Column = 0;

  friend auto operator<=>(const TTextPos&, const TTextPos&) = default;
};

// Text in a single-byte code page whose CR and LF are ASCII's: each byte one UTF-16 unit,
// through the code page's table.
struct TSingleByteText {
  std::string_view Bytes;
  const std::array<char16_t, 256>* Units;
};

class TEditorText {
 public:
  TEditorText() { Load(std::u16string()); }

  // Replaces the whole text. CR LF, a lone CR and a lone LF each end a line; a final line
  // break is followed by an empty last line. Bytes are read, not copied: they must stay
  // unchanged until the next load.
  void Load(std::u16string text);
  void Load(TSingleByteText text);

  // At least one line, also for an empty text.
  int LineCount() const { return FLineCount; }
  std::u16string_view Line(int line) const;
  int LineLength(int line) const { return static_cast<int>(SpanOf(line).Length & kLengthMask); }
  // The last position of the text.
  TTextPos End() const { return {LineCount() - 1, LineLength(LineCount() - 1)}; }
  // The nearest position inside the text.
  TTextPos Clamp(TTextPos at) const;

  // The text between two positions (in either order), lines joined by CR LF.
  std::u16string Text(TTextPos from, TTextPos to) const;
  std::u16string Text() const { return Text({}, End()); }
  // Units of Text(), and the offset of a position in it and back. An offset within a line
  // break, or past the end, gives the end of that line or of the text.
  std::size_t Length() const { return FUnits + 2 * (static_cast<std::size_t>(FLineCount) - 1); }
  std::size_t OffsetOf(TTextPos at) const;
  TTextPos PositionAt(std::size_t offset) const;
  // The length of the longest line, for the editor's horizontal extent.
  int LongestLine() const;

  // Inserts the text (its line breaks as Load reads them) and returns the position after it.
  TTextPos Insert(TTextPos at, std::u16string_view text);
  // Removes the text between two positions (in either order).
  void Erase(TTextPos from, TTextPos to);

 private:
  // A line: its units in the loaded bytes, or (kWide set) the FWideLines entry that holds them.
  struct TSpan {
    std::uint32_t Start;
    std::uint32_t Length;
  };
  static constexpr std::uint32_t kWide = 0x80000000u;
  static constexpr std::uint32_t kLengthMask = 0x7FFFFFFFu;

  void Clear();
  // A line of UTF-16 units kept where they are (they must not move).
  TSpan WideSpan(const char16_t* units, std::size_t length) const;
  // A new line of the pieces joined, written to the blocks.
  TSpan NewLine(std::initializer_list<std::u16string_view> pieces);
  // The pieces one after the other in a block; where they start.
  const char16_t* Store(std::initializer_list<std::u16string_view> pieces) const;
  // Appends a line's units without keeping them converted.
  void AppendLine(std::u16string& out, int line) const;
  void Changed() { FIndexValid = false; FLongestValid = false; }
  // A line's span, indexing the loaded bytes as far as that line first.
  TSpan& SpanOf(int line) const {
    if (static_cast<std::size_t>(line) >= FLines.size()) IndexThrough(line);
    return FLines[static_cast<std::size_t>(line)];
  }
  void IndexThrough(int line) const;
  void IndexAll() const { IndexThrough(FLineCount - 1); }
  void BuildIndex() const;

  TSingleByteText FBytes{};
  // The lines indexed so far, of FLineCount; a line read is turned into UTF-16 on the way.
  mutable std::vector<TSpan> FLines;
  mutable TLineCursor<char> FUnindexed;  // the lines of the bytes after those in FLines
  int FLineCount = 1;
  mutable std::vector<const char16_t*> FWideLines;
  // Never moved nor grown past their room, so that lines in them stay where they are.
  mutable std::deque<std::u16string> FBlocks;
  std::size_t FUnits = 0;  // of all lines, without line breaks
  // Built on demand after a change: each line's offset in Text(), and the longest line.
  mutable std::vector<std::size_t> FLineOffsets;
  mutable int FLongestLine = 0;
  mutable bool FIndexValid = false;
  mutable bool FLongestValid = false;
};

}  // namespace palvetta
