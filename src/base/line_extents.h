#pragma once
// The one rule for where lines end, over text of any code unit: a line ends at CR LF, at a
// lone CR or at a lone LF.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace palvetta {

struct TLineExtent {
  std::size_t Start;   // of the line's first code unit
  std::size_t Length;  // in code units, without the line break
  // The empty line that ends a text after its final line break, or an empty text's only
  // line: an editor shows it, a list of lines has no entry for it.
  bool EmptyTail;
};

// Calls take(TLineExtent) for each line in order, the empty tail included, so a text of
// n line breaks gives n + 1 lines.
template <typename TUnit, typename TTake>
void ForEachLineExtent(std::basic_string_view<TUnit> text, TTake&& take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const TUnit c = text[i];
    // One test for nearly every character: a line break is below any printable one.
    if (static_cast<std::uint32_t>(c) > '\r' || (c != '\r' && c != '\n')) continue;
    take(TLineExtent{start, i - start, false});
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  take(TLineExtent{start, text.size() - start, start == text.size()});
}

}  // namespace palvetta
