#include "app/batch_colour_runs.h"

#include <algorithm>

#include "base/utf.h"

namespace palvetta {
namespace {

// The positions a UTF-8 lead byte's character takes in UTF-16; continuation bytes none.
std::uint32_t Utf16Units(unsigned char byte) {
  if ((byte & 0xC0) == 0x80) return 0;
  return byte >= 0xF0 ? 2 : 1;
}

// The coloured tokens of a line, their byte positions turned into UTF-16 positions.
std::vector<TColourRun> RunsOfTokens(std::string_view line, const std::vector<TBatchToken>& tokens) {
  std::vector<TColourRun> runs;
  std::size_t byte = 0;
  std::uint32_t position = 0;
  const auto advanceTo = [&](std::size_t end) {
    for (; byte < end; ++byte) position += Utf16Units(static_cast<unsigned char>(line[byte]));
  };
  for (const TBatchToken& token : tokens) {
    if (token.Kind == TBatchTokenKind::PlainText) continue;
    advanceTo(token.Start);
    const std::uint32_t start = position;
    advanceTo(token.Start + token.Length);
    runs.push_back({start, position - start, token.Kind});
  }
  return runs;
}

}  // namespace

void TBatchColourRuns::TextChanged(int firstLine) {
  // Where a line starts depends on the lines before it alone.
  const auto kept = static_cast<std::size_t>(std::max(firstLine, 0)) + 1;
  if (kept < FStates.size()) FStates.resize(kept);
}

std::vector<TColourRun> TBatchColourRuns::RunsOf(int line) {
  const int lines = FText->LineCount();
  if (line < 0 || line >= lines) return {};
  // The lines before it, once, for the state they leave.
  while (LinesTokenized() < line) {
    const int next = LinesTokenized();
    TBatchLineState state = FStates.back();
    TokenizeBatchLine(Utf16ToUtf8(FText->Line(next)), next + 1 < lines, state);
    FStates.push_back(state);
  }
  TBatchLineState state = FStates[static_cast<std::size_t>(line)];
  const std::string text = Utf16ToUtf8(FText->Line(line));
  const std::vector<TBatchToken> tokens = TokenizeBatchLine(text, line + 1 < lines, state);
  if (LinesTokenized() == line) FStates.push_back(state);
  return RunsOfTokens(text, tokens);
}

std::vector<TColourRun> TBatchColourRuns::RunsOfLineAlone(std::u16string_view line) {
  TBatchLineState state;
  const std::string text = Utf16ToUtf8(line);
  return RunsOfTokens(text, TokenizeBatchLine(text, false, state));
}

}  // namespace palvetta
