#include "app/batch_colour_runs.h"

#include <algorithm>

namespace palvetta {
namespace {

// The positions a UTF-8 lead byte's character takes in UTF-16; continuation bytes none.
std::uint32_t Utf16Units(unsigned char byte) {
  if ((byte & 0xC0) == 0x80) return 0;
  return byte >= 0xF0 ? 2 : 1;
}

}  // namespace

TBatchColourRuns::TBatchColourRuns(std::string_view text) {
  const std::vector<TBatchToken> tokens = TokenizeBatch(text);
  auto token = tokens.begin();
  std::uint32_t position = 0;
  std::size_t i = 0;
  // Walks the text once, line by line, mapping each coloured token's bytes to positions.
  // Tokens other than plain text never hold a line break.
  for (;;) {
    FLineStarts.push_back(position);
    FLineFirstRun.push_back(static_cast<std::uint32_t>(FRuns.size()));
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') {
      while (token != tokens.end() && token->Start + token->Length <= i) ++token;
      if (token != tokens.end() && token->Start == i && token->Kind != TBatchTokenKind::PlainText) {
        const std::uint32_t start = position;
        for (const std::size_t end = i + token->Length; i < end; ++i)
          position += Utf16Units(static_cast<unsigned char>(text[i]));
        FRuns.push_back({start, position - start, token->Kind});
        continue;
      }
      position += Utf16Units(static_cast<unsigned char>(text[i]));
      ++i;
    }
    FLineEnds.push_back(position);
    if (i == text.size()) break;
    i += text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
    ++position;
  }
  FLineFirstRun.push_back(static_cast<std::uint32_t>(FRuns.size()));
}

int TBatchColourRuns::LineAt(std::uint32_t position) const {
  const auto after = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), position);
  return static_cast<int>(after - FLineStarts.begin()) - 1;
}

std::span<const TColourRun> TBatchColourRuns::RunsOfLines(int first, int last) const {
  const std::uint32_t from = FLineFirstRun[static_cast<std::size_t>(first)];
  const std::uint32_t to = FLineFirstRun[static_cast<std::size_t>(last) + 1];
  return std::span<const TColourRun>(FRuns).subspan(from, to - from);
}

}  // namespace palvetta
