#pragma once
// Batch syntax colours for the preview's RichEdit control, applied to the lines in view
// just before they are painted, so that a file of any size shows at once. The colours are
// no edit of the user's: they stay out of the undo history. After the user's edits the
// text is tokenized again once the typing pauses.

#include <windows.h>

#include <string_view>
#include <vector>

#include "app/batch_colour_runs.h"
#include "gui/theme_palettes.h"

struct ITextDocument;

namespace palvetta {

class TPreviewHighlighter {
 public:
  // Watches the editor's painting until the editor or this object goes.
  explicit TPreviewHighlighter(HWND editor);
  ~TPreviewHighlighter();
  TPreviewHighlighter(const TPreviewHighlighter&) = delete;
  TPreviewHighlighter& operator=(const TPreviewHighlighter&) = delete;

  // The editor now holds this text (UTF-8), all in the default colour.
  void TextLoaded(std::string_view text, const THighlighterColors& colors);
  // The least height of a line in pixels (the font's), which says how many lines a
  // screen can show.
  void SetLineHeight(int pixels) { FLineHeight = pixels > 0 ? pixels : 1; }
  // The user changed the text: the colours follow once the typing pauses.
  void TextEdited();
  // Colours the lines in view that are not coloured yet.
  void ColourLinesInView();

 private:
  static LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
  void Retokenize();
  void ColourLines(int first, int last);

  HWND FEditor;
  ITextDocument* FDocument = nullptr;
  THighlighterColors FColors{};
  TBatchColourRuns FRuns;
  std::vector<bool> FColoured;  // per line
  int FLineHeight = 1;
  bool FBusy = false;           // colouring or loading: the editor's changes are ours
};

}  // namespace palvetta
