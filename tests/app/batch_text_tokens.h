#pragma once
// A whole batch text's tokens as the preview colours it: line by line through
// TokenizeBatchLine, each line starting in the state the line before left, positions within
// the text, every line break plain text joined to the plain text around it. Only a token
// next to a line break is joined, so two neighbours of one kind within a line still show.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "app/batch_highlighter.h"
#include "base/line_extents.h"

namespace palvetta {

inline std::vector<TBatchToken> TokenizeBatchText(std::string_view text) {
  std::vector<TBatchToken> tokens;
  const auto addAfterBreak = [&tokens](TBatchToken token) {
    if (!tokens.empty() && tokens.back().Kind == TBatchTokenKind::PlainText &&
        token.Kind == TBatchTokenKind::PlainText) {
      tokens.back().Length += token.Length;
    } else {
      tokens.push_back(token);
    }
  };
  TBatchLineState state;
  std::size_t previousEnd = 0;  // of the line before, without its line break
  TLineCursor<char> lines(text);
  while (const std::optional<TLineExtent> line = lines.Next()) {
    if (line->Start > previousEnd) {
      addAfterBreak({previousEnd, line->Start - previousEnd, TBatchTokenKind::PlainText});
    }
    if (line->EmptyTail) break;
    const std::size_t end = line->Start + line->Length;
    const std::vector<TBatchToken> lineTokens =
        TokenizeBatchLine(text.substr(line->Start, line->Length), end < text.size(), state);
    for (std::size_t i = 0; i < lineTokens.size(); ++i) {
      const TBatchToken token{line->Start + lineTokens[i].Start, lineTokens[i].Length,
                              lineTokens[i].Kind};
      if (i == 0 && line->Start > 0) {
        addAfterBreak(token);
      } else {
        tokens.push_back(token);
      }
    }
    previousEnd = end;
  }
  return tokens;
}

}  // namespace palvetta
