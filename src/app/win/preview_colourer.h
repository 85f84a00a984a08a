#pragma once
// The batch preview's syntax colours for its text editor, a line at a time, tokenized in
// order only as far as the lines drawn. After the user's edits a line is coloured on its
// own until the text is tokenized afresh, once the typing pauses.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/batch_colour_runs.h"
#include "gui/theme_palettes.h"
#include "gui/win/text_editor.h"

namespace palvetta {

class TPreviewColourer {
 public:
  // The editor's text, which must outlive this object.
  explicit TPreviewColourer(const TEditorText& text) : FRuns(text) {}

  void SetColors(const THighlighterColors& colors) { FColors = colors; }
  // The text is tokenized afresh from the first line changed, as of the editor's version.
  void TextChanged(std::uint64_t version, int firstLine);
  std::uint64_t Version() const { return FVersion; }
  bool IsCurrent(std::uint64_t version) const { return version == FVersion; }
  // The colours of a line of the editor's text as of its version.
  void Colour(std::uint64_t version, int line, std::u16string_view text,
              std::vector<TEditorColourRun>& runs);

 private:
  THighlighterColors FColors{};
  TBatchColourRuns FRuns;
  std::uint64_t FVersion = 0;
};

}  // namespace palvetta
