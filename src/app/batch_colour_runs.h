#pragma once
// The batch preview's colours, a line at a time, in UTF-16 units within the line (a
// character beyond the Basic Multilingual Plane takes two). A line's colours may depend on
// the lines before it (an open block, a command continued by '^'), so lines are tokenized
// in order, but only as far as the lines asked for: a big text shows at once, and the rest
// is tokenized as the user scrolls to it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/batch_highlighter.h"
#include "gui/editor_text.h"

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
  // The text must outlive this object.
  explicit TBatchColourRuns(const TEditorText& text) : FText(&text) {}

  // The text changed from the line on: that line and those after it are tokenized afresh
  // as they are asked for.
  void TextChanged(int firstLine = 0);
  // The runs of a line, in order; none past the last line.
  std::vector<TColourRun> RunsOf(int line);
  // The lines tokenized so far, from the first.
  int LinesTokenized() const { return static_cast<int>(FStates.size()) - 1; }

  // A line's runs as though no line came before it.
  static std::vector<TColourRun> RunsOfLineAlone(std::u16string_view line);

 private:
  const TEditorText* FText;
  std::vector<TBatchLineState> FStates{1};  // where lines 0..size-1 start
};

}  // namespace palvetta
