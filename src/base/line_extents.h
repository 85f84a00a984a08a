#pragma once
// The one rule for where lines end, over text of any code unit: a line ends at CR LF, at a
// lone CR or at a lone LF.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace palvetta {

struct TLineExtent {
  std::size_t Start;   // of the line's first code unit
  std::size_t Length;  // in code units, without the line break
  // The empty line that ends a text after its final line break, or an empty text's only
  // line: an editor shows it, a list of lines has no entry for it.
  bool EmptyTail;
};

// The position of the first CR or LF at or after `from`; the text's size when there is none.
template <typename TUnit>
std::size_t FindLineBreak(std::basic_string_view<TUnit> text, std::size_t from = 0) {
  constexpr std::size_t kStep = 8;
  const TUnit* const units = text.data();
  const std::size_t size = text.size();
  std::size_t i = from;
  while (i < size) {
    if constexpr (sizeof(TUnit) == 1) {
      // Eight bytes at a time while none is below 14, as CR and LF are: a memchr for CR
      // and another for LF would read the text twice, a byte at a time in Wine's run time.
      constexpr std::uint64_t kOnes = 0x0101010101010101u;
      if (i + kStep <= size) {
        std::uint64_t word;
        std::memcpy(&word, units + i, kStep);
        if (((word - kOnes * ('\r' + 1)) & ~word & (kOnes * 0x80)) == 0) {
          i += kStep;
          continue;
        }
      }
    }
    for (const std::size_t end = std::min(size, i + kStep); i < end; ++i) {
      const TUnit c = units[i];
      // One test for nearly every character: a line break is below any printable one.
      if (static_cast<std::uint32_t>(c) <= '\r' && (c == '\r' || c == '\n')) return i;
    }
  }
  return size;
}

// The lines of a text one at a time, in order, the empty tail included, so a text of n
// line breaks gives n + 1 lines. Each line is found when it is asked for: a reader that
// wants the first lines of a long text reads no further.
template <typename TUnit>
class TLineCursor {
 public:
  // A cursor with no lines.
  TLineCursor() = default;
  explicit TLineCursor(std::basic_string_view<TUnit> text) : FText(text), FDone(false) {}

  // The next line; none after the last.
  std::optional<TLineExtent> Next() {
    if (FDone) return std::nullopt;
    const std::size_t start = FStart;
    const std::size_t end = FindLineBreak(FText, start);
    if (end == FText.size()) {
      FDone = true;
      return TLineExtent{start, end - start, start == end};
    }
    const bool crLf = FText[end] == '\r' && end + 1 < FText.size() && FText[end + 1] == '\n';
    FStart = end + (crLf ? 2 : 1);
    return TLineExtent{start, end - start, false};
  }

 private:
  std::basic_string_view<TUnit> FText;
  std::size_t FStart = 0;  // of the next line
  bool FDone = true;
};

// Calls take(TLineExtent) for each line of TLineCursor, in order.
template <typename TUnit, typename TTake>
void ForEachLineExtent(std::basic_string_view<TUnit> text, TTake&& take) {
  TLineCursor<TUnit> lines(text);
  while (const std::optional<TLineExtent> line = lines.Next()) take(*line);
}

}  // namespace palvetta
