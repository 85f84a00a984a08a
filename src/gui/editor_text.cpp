/*
 * Holds the editor's text as one TSpan per line, which either places the line in the loaded bytes
 * or names an FWideLines entry pointing to UTF-16 units in FBlocks. A UTF-16 load and every line
 * written later live in FBlocks, and no block ever grows past its capacity, so those pointers stay
 * good. Lines of a single-byte text are indexed lazily: SpanOf calls IndexThrough, which reads on
 * from the FUnindexed cursor, and Line converts each line on its first read. Before an edit all
 * lines are indexed, then their spans are replaced by lines written anew. Changed marks the offset
 * table and the longest line stale; BuildIndex and LongestLine rebuild them when asked.
 */
#include "gui/editor_text.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace palvetta {
namespace {

// The least size of a new block in UTF-16 units; a larger piece gets a block of its own size.
constexpr std::size_t kBlockUnits = 1 << 16;

}  // namespace

void TEditorText::Clear() {
  FBytes = {};
  FLines.clear();
  FWideLines.clear();
  FBlocks.clear();
  FLineOffsets.clear();
  FUnindexed = {};
  FUnits = 0;
  // An empty text still has one line.
  FLineCount = 1;
  Changed();
}

void TEditorText::Load(std::u16string text) {
  Clear();
  // The given text becomes the first block, and each line's span points into it.
  const std::u16string_view all = FBlocks.emplace_back(std::move(text));
  ForEachLineExtent(all, [&](const TLineExtent& line) {
    FLines.push_back(WideSpan(all.data() + line.Start, line.Length));
    FUnits += line.Length;
  });
  FLineCount = static_cast<int>(FLines.size());
}

void TEditorText::Load(TSingleByteText text) {
  // Bytes are kept only if the table maps CR and LF to themselves, so that the byte cursor finds
  // the same line breaks as the converted text, and only if the length fits kLengthMask. Otherwise
  // the whole text is converted to UTF-16 and loaded as such; without a table every unit is '?'.
  const bool asciiBreaks = text.Units && (*text.Units)['\r'] == u'\r' && (*text.Units)['\n'] == u'\n';
  if (!asciiBreaks || text.Bytes.size() > kLengthMask) {
    std::u16string units(text.Bytes.size(), u'?');
    if (text.Units) {
      std::transform(text.Bytes.begin(), text.Bytes.end(), units.begin(),
                     [&](char byte) { return (*text.Units)[static_cast<unsigned char>(byte)]; });
    }
    Load(std::move(units));
    return;
  }
  Clear();
  // The bytes are viewed, not copied, and must outlive this load.
  FBytes = text;
  // Counted and measured by reading alone; the lines are indexed as they are asked for.
  TLineCursor<char> lines(text.Bytes);
  std::size_t count = 0;
  std::size_t longest = 0;
  // The first pass keeps nothing but the count, the units and the longest line.
  while (const std::optional<TLineExtent> line = lines.Next()) {
    ++count;
    FUnits += line->Length;
    longest = std::max(longest, line->Length);
  }
  FLines.clear();
  // Sized once, which touches none of it yet: growing it would touch twice the memory.
  FLines.reserve(count);
  // A fresh cursor from the start; IndexThrough moves it along as lines are asked for.
  FUnindexed = TLineCursor<char>(text.Bytes);
  FLineCount = static_cast<int>(count);
  FLongestLine = static_cast<int>(longest);
  // Known from the pass above, so LongestLine need not index every line.
  FLongestValid = true;
}

void TEditorText::IndexThrough(int line) const {
  // Byte lines are appended in order with kWide clear; if the bytes run out first, the loop ends
  // early.
  while (FLines.size() <= static_cast<std::size_t>(line)) {
    const std::optional<TLineExtent> next = FUnindexed.Next();
    if (!next) return;
    FLines.push_back({static_cast<std::uint32_t>(next->Start), static_cast<std::uint32_t>(next->Length)});
  }
}

// The pointer goes into FWideLines; the span holds its index, with kWide set in Length.
TEditorText::TSpan TEditorText::WideSpan(const char16_t* units, std::size_t length) const {
  FWideLines.push_back(units);
  return {static_cast<std::uint32_t>(FWideLines.size() - 1), static_cast<std::uint32_t>(length) | kWide};
}

// Within the last block while it has room, which leaves its units where they are.
const char16_t* TEditorText::Store(std::initializer_list<std::u16string_view> pieces) const {
  std::size_t size = 0;
  for (const std::u16string_view piece : pieces) size += piece.size();
  // Appending within the capacity never reallocates, so earlier lines keep their addresses.
  // Example: a block of 65536 units with 65530 used cannot take a 10-unit line, so a new block is
  // opened.
  if (FBlocks.empty() || FBlocks.back().capacity() - FBlocks.back().size() < size) {
    FBlocks.emplace_back().reserve(std::max(kBlockUnits, size));
  }
  std::u16string& block = FBlocks.back();
  const std::size_t at = block.size();
  // The pieces lie in blocks that storing leaves in place, or outside the text.
  for (const std::u16string_view piece : pieces) block += piece;
  return block.data() + at;
}

TEditorText::TSpan TEditorText::NewLine(std::initializer_list<std::u16string_view> pieces) {
  std::size_t size = 0;
  for (const std::u16string_view piece : pieces) size += piece.size();
  return WideSpan(Store(pieces), size);
}

std::u16string_view TEditorText::Line(int line) const {
  TSpan& span = SpanOf(line);
  // A byte line is converted once through the table, stored in a block, and its span (a reference
  // into FLines) becomes a wide one, so later reads return the stored units.
  if (!(span.Length & kWide)) {
    std::u16string converted(span.Length, u'\0');
    const std::string_view bytes = FBytes.Bytes.substr(span.Start, span.Length);
    std::transform(bytes.begin(), bytes.end(), converted.begin(),
                   [&](char byte) { return (*FBytes.Units)[static_cast<unsigned char>(byte)]; });
    span = WideSpan(Store({converted}), span.Length);
  }
  return {FWideLines[span.Start], span.Length & kLengthMask};
}

// Converts straight into out without storing, so Text() over many byte lines does not fill the
// blocks.
void TEditorText::AppendLine(std::u16string& out, int line) const {
  const TSpan& span = SpanOf(line);
  if (span.Length & kWide) {
    out.append(FWideLines[span.Start], span.Length & kLengthMask);
    return;
  }
  const std::string_view bytes = FBytes.Bytes.substr(span.Start, span.Length);
  for (const char byte : bytes) out += (*FBytes.Units)[static_cast<unsigned char>(byte)];
}

TTextPos TEditorText::Clamp(TTextPos at) const {
  // A negative line gives the start and a line past the last gives End(); otherwise only the
  // column is clamped.
  if (at.Line < 0) return {};
  if (at.Line >= LineCount()) return End();
  return {at.Line, std::clamp(at.Column, 0, LineLength(at.Line))};
}

std::u16string TEditorText::Text(TTextPos from, TTextPos to) const {
  if (to < from) std::swap(from, to);
  from = Clamp(from);
  to = Clamp(to);
  if (from.Line == to.Line)
    return std::u16string(Line(from.Line).substr(static_cast<std::size_t>(from.Column),
                                                 static_cast<std::size_t>(to.Column - from.Column)));
  std::size_t size = 0;
  // Each line plus 2 for a CR LF, a little more than needed, so the appends below never
  // reallocate.
  for (int line = from.Line; line <= to.Line; ++line) size += static_cast<std::size_t>(LineLength(line)) + 2;
  std::u16string text;
  text.reserve(size);
  // The first line from its column, the middle lines whole, then the last line up to its column.
  text += Line(from.Line).substr(static_cast<std::size_t>(from.Column));
  for (int line = from.Line + 1; line < to.Line; ++line) {
    text += u"\r\n";
    AppendLine(text, line);
  }
  text += u"\r\n";
  text += Line(to.Line).substr(0, static_cast<std::size_t>(to.Column));
  return text;
}

void TEditorText::BuildIndex() const {
  // Offsets add up each line's length plus 2. Example: lines of 3, 0 and 5 units start at 0, 5 and
  // 7.
  if (FIndexValid) return;
  IndexAll();
  FLineOffsets.resize(FLines.size());
  std::size_t offset = 0;
  for (std::size_t line = 0; line < FLines.size(); ++line) {
    FLineOffsets[line] = offset;
    offset += (FLines[line].Length & kLengthMask) + 2;
  }
  FIndexValid = true;
}

std::size_t TEditorText::OffsetOf(TTextPos at) const {
  at = Clamp(at);
  BuildIndex();
  return FLineOffsets[static_cast<std::size_t>(at.Line)] + static_cast<std::size_t>(at.Column);
}

TTextPos TEditorText::PositionAt(std::size_t offset) const {
  BuildIndex();
  const auto after = std::upper_bound(FLineOffsets.begin(), FLineOffsets.end(), offset);
  const int line = static_cast<int>(after - FLineOffsets.begin()) - 1;
  const std::size_t column = offset - FLineOffsets[static_cast<std::size_t>(line)];
  return {line, static_cast<int>(std::min(column, static_cast<std::size_t>(LineLength(line))))};
}

int TEditorText::LongestLine() const {
  if (!FLongestValid) {
    IndexAll();
    std::uint32_t longest = 0;
    for (const TSpan& span : FLines) longest = std::max(longest, span.Length & kLengthMask);
    FLongestLine = static_cast<int>(longest);
    FLongestValid = true;
  }
  return FLongestLine;
}

TTextPos TEditorText::Insert(TTextPos at, std::u16string_view text) {
  // IndexThrough only appends at the back, so every line must be indexed before spans are spliced
  // in; otherwise byte lines read later would land after the inserted ones.
  IndexAll();
  at = Clamp(at);
  const auto column = static_cast<std::size_t>(at.Column);
  // head and tail view units that stay in place; NewLine writes copies of them.
  const std::u16string_view line = Line(at.Line);
  const std::u16string_view head = line.substr(0, column);
  const std::u16string_view tail = line.substr(column);
  std::vector<std::u16string_view> pieces;
  // The inserted units are added to FUnits line by line; the line breaks are not counted.
  ForEachLineExtent(text, [&](const TLineExtent& line) {
    pieces.push_back(text.substr(line.Start, line.Length));
    FUnits += line.Length;
  });
  std::vector<TSpan> spans;
  spans.reserve(pieces.size());
  // One piece makes a single line of head, text and tail; more make a first line of head and the
  // first piece, then the middle lines, then the last piece followed by tail.
  if (pieces.size() == 1) {
    spans.push_back(NewLine({head, pieces[0], tail}));
  } else {
    spans.push_back(NewLine({head, pieces.front()}));
    // The inserted text's middle lines are stored in one piece.
    const char16_t* middle = Store({std::u16string_view(
        pieces[1].data(), static_cast<std::size_t>(pieces.back().data() - pieces[1].data()))});
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i)
      spans.push_back(WideSpan(middle + (pieces[i].data() - pieces[1].data()), pieces[i].size()));
    spans.push_back(NewLine({pieces.back(), tail}));
  }
  const auto where = FLines.begin() + at.Line;
  *where = spans.front();
  FLines.insert(where + 1, spans.begin() + 1, spans.end());
  FLineCount = static_cast<int>(FLines.size());
  Changed();
  const int lastLine = at.Line + static_cast<int>(pieces.size()) - 1;
  // Example: inserting "ab" at (2,3) returns (2,5); inserting "x\r\ny" at (2,3) returns (3,1).
  return {lastLine, static_cast<int>(pieces.size() == 1 ? head.size() + pieces[0].size() : pieces.back().size())};
}

void TEditorText::Erase(TTextPos from, TTextPos to) {
  if (to < from) std::swap(from, to);
  from = Clamp(from);
  to = Clamp(to);
  if (from == to) return;
  IndexAll();
  // The lengths of every line touched are taken off here, and the joined line's length is added
  // back below.
  for (int line = from.Line; line <= to.Line; ++line) FUnits -= static_cast<std::size_t>(LineLength(line));
  // The head of the first line joined to the tail of the last.
  const TSpan joined = NewLine({Line(from.Line).substr(0, static_cast<std::size_t>(from.Column)),
                                Line(to.Line).substr(static_cast<std::size_t>(to.Column))});
  FUnits += joined.Length & kLengthMask;
  FLines[static_cast<std::size_t>(from.Line)] = joined;
  // Lines from.Line + 1 through to.Line are dropped.
  FLines.erase(FLines.begin() + from.Line + 1, FLines.begin() + to.Line + 1);
  FLineCount = static_cast<int>(FLines.size());
  Changed();
}

}  // namespace palvetta
