#pragma once
// The batch preview's colours, line by line, in positions of the text where a line break
// (CR LF, CR or LF) is one position and a character one UTF-16 unit, two beyond the Basic
// Multilingual Plane. The text is tokenized once; the preview colours a line only when it
// comes into view, so a big file shows at once.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/batch_highlighter.h"

namespace palvetta {

// A run of one colour within a line. Plain text has no runs: it keeps the editor's
// default colour.
struct TColourRun {
  std::uint32_t Start;
  std::uint32_t Length;
  TBatchTokenKind Kind;

  friend bool operator==(const TColourRun&, const TColourRun&) = default;
};

class TBatchColourRuns {
 public:
  TBatchColourRuns() = default;
  // The text is UTF-8.
  explicit TBatchColourRuns(std::string_view text);

  // Every text has at least one line; a final line break starts an empty last line.
  int LineCount() const { return static_cast<int>(FLineStarts.size()); }
  std::uint32_t LineStart(int line) const { return FLineStarts[static_cast<std::size_t>(line)]; }
  // Where a line ends, before its line break.
  std::uint32_t LineEnd(int line) const { return FLineEnds[static_cast<std::size_t>(line)]; }
  // The line holding a position; a position past the end is in the last line.
  int LineAt(std::uint32_t position) const;
  // The runs of the lines first..last (inclusive), in order.
  std::span<const TColourRun> RunsOfLines(int first, int last) const;

 private:
  std::vector<TColourRun> FRuns;
  std::vector<std::uint32_t> FLineStarts;
  std::vector<std::uint32_t> FLineEnds;
  std::vector<std::uint32_t> FLineFirstRun;  // a line's first run; one more entry at the end
};

}  // namespace palvetta
