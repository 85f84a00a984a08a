#include "gui/editor_text.h"

#include <algorithm>

namespace palvetta {

void TEditorText::Load(std::u16string text) {
  FBuffer = std::move(text);
  FLines.clear();
  const std::u16string_view all = FBuffer;
  ForEachLine(all, [&](std::u16string_view line) {
    FLines.push_back({static_cast<std::size_t>(line.data() - all.data()), line.size()});
  });
  Changed();
}

std::u16string_view TEditorText::Line(int line) const {
  const TSpan& span = FLines[static_cast<std::size_t>(line)];
  return std::u16string_view(FBuffer).substr(span.Start, span.Length);
}

TTextPos TEditorText::Clamp(TTextPos at) const {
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
  std::u16string text;
  text.reserve(OffsetOf(to) - OffsetOf(from));
  text += Line(from.Line).substr(static_cast<std::size_t>(from.Column));
  for (int line = from.Line + 1; line <= to.Line; ++line) {
    text += u"\r\n";
    text += line == to.Line ? Line(line).substr(0, static_cast<std::size_t>(to.Column)) : Line(line);
  }
  return text;
}

void TEditorText::BuildIndex() const {
  if (FIndexValid) return;
  FLineOffsets.resize(FLines.size());
  std::size_t offset = 0;
  std::size_t longest = 0;
  for (std::size_t line = 0; line < FLines.size(); ++line) {
    FLineOffsets[line] = offset;
    offset += FLines[line].Length + 2;
    longest = std::max(longest, FLines[line].Length);
  }
  FLongestLine = static_cast<int>(longest);
  FIndexValid = true;
}

std::size_t TEditorText::Length() const { return OffsetOf(End()); }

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
  BuildIndex();
  return FLongestLine;
}

TEditorText::TSpan TEditorText::Append(std::u16string_view first, std::u16string_view second) {
  // The pieces may lie in the buffer itself, which appending may move.
  const std::u16string joined = std::u16string(first) += second;
  const TSpan span{FBuffer.size(), joined.size()};
  FBuffer += joined;
  return span;
}

TTextPos TEditorText::Insert(TTextPos at, std::u16string_view text) {
  at = Clamp(at);
  const auto column = static_cast<std::size_t>(at.Column);
  const std::u16string tail(Line(at.Line).substr(column));
  const std::u16string head(Line(at.Line).substr(0, column));
  std::vector<std::u16string_view> pieces;
  ForEachLine(text, [&](std::u16string_view line) { pieces.push_back(line); });
  std::vector<TSpan> spans;
  spans.reserve(pieces.size());
  if (pieces.size() == 1) {
    spans.push_back(Append(head, std::u16string(pieces[0]) += tail));
  } else {
    // The inserted text's middle lines are written in one piece.
    spans.push_back(Append(head, pieces.front()));
    const std::size_t middleStart = FBuffer.size();
    const std::u16string_view middle(pieces[1].data(),
                                     static_cast<std::size_t>(pieces.back().data() - pieces[1].data()));
    FBuffer += middle;
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i)
      spans.push_back({middleStart + static_cast<std::size_t>(pieces[i].data() - pieces[1].data()),
                       pieces[i].size()});
    spans.push_back(Append(pieces.back(), tail));
  }
  const auto where = FLines.begin() + at.Line;
  *where = spans.front();
  FLines.insert(where + 1, spans.begin() + 1, spans.end());
  Changed();
  const int lastLine = at.Line + static_cast<int>(pieces.size()) - 1;
  return {lastLine, static_cast<int>(pieces.size() == 1 ? head.size() + pieces[0].size() : pieces.back().size())};
}

void TEditorText::Erase(TTextPos from, TTextPos to) {
  if (to < from) std::swap(from, to);
  from = Clamp(from);
  to = Clamp(to);
  if (from == to) return;
  const TSpan joined = Append(Line(from.Line).substr(0, static_cast<std::size_t>(from.Column)),
                              Line(to.Line).substr(static_cast<std::size_t>(to.Column)));
  FLines[static_cast<std::size_t>(from.Line)] = joined;
  FLines.erase(FLines.begin() + from.Line + 1, FLines.begin() + to.Line + 1);
  Changed();
}

}  // namespace palvetta
