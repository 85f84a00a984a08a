#pragma once
// The batch preview's syntax colours for its text editor, a line at a time. The loaded
// text is tokenized once as a whole, since a line's colours may depend on the lines
// before it (an open block, a line continued by '^'); the editor asks only for the lines
// it draws. After the user's edits a line is coloured on its own until the whole text is
// tokenized again.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/batch_colour_runs.h"
#include "gui/theme_palettes.h"
#include "gui/win/text_editor.h"

namespace palvetta {

class TPreviewColourer {
 public:
  // The editor's text (UTF-8) as of its version.
  void TextLoaded(std::string_view text, const THighlighterColors& colors, std::uint64_t version);
  // The editor's text tokenized again, as of its version.
  void Retokenize(std::string_view text, std::uint64_t version);
  bool IsCurrent(std::uint64_t version) const { return version == FVersion; }
  // The colours of a line of the editor's text as of its version.
  void Colour(std::uint64_t version, int line, std::u16string_view text,
              std::vector<TEditorColourRun>& runs) const;

 private:
  THighlighterColors FColors{};
  TBatchColourRuns FRuns;
  std::uint64_t FVersion = 0;
};

}  // namespace palvetta
