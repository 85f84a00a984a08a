#pragma once
// What the text editor edits: its text, the selection and the undo history, with the
// editing steps the user takes (typing, deleting, pasting, cutting) and the moves by
// character and word that the keys and the mouse need. Each edit of the user is one step
// of undo; typing a run of characters is one step, as in other editors.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/editor_text.h"

namespace palvetta {

// The caret is where the user's selection ends, the anchor where it began.
struct TSelection {
  TTextPos Anchor;
  TTextPos Caret;

  bool Empty() const { return Anchor == Caret; }
  TTextPos Start() const { return Anchor < Caret ? Anchor : Caret; }
  TTextPos End() const { return Anchor < Caret ? Caret : Anchor; }
};

class TEditorDocument {
 public:
  const TEditorText& Text() const { return FText; }
  // Replaces the text; the caret goes to its start and nothing is left to undo.
  void Load(std::u16string text);
  void Load(TSingleByteText text);
  // Grows on every change of the text.
  std::uint64_t Version() const { return FVersion; }
  // The first line that changes since the text had the version touched; 0 for a version
  // from before the last load.
  int FirstLineChangedSince(std::uint64_t version) const;

  const TSelection& Selection() const { return FSelection; }
  // Both positions are clamped to the text.
  void Select(TTextPos anchor, TTextPos caret);
  void SelectAll() { Select({}, FText.End()); }
  std::u16string SelectedText() const { return FText.Text(FSelection.Anchor, FSelection.Caret); }

  // The selection replaced by the text, the caret after it. Typed text joins the
  // previous step of undo when it goes on where that typing ended.
  void ReplaceSelection(std::u16string_view text, bool typed = false);
  // Backspace and Del: the selection, else the character before or after the caret
  // (a line break or a surrogate pair being one).
  void DeleteBackward();
  void DeleteForward();

  bool CanUndo() const { return !FUndo.empty(); }
  // Takes back the last step and selects what it brought back.
  void Undo();

  // Moves by one character, across line breaks and over surrogate pairs.
  TTextPos CharLeft(TTextPos at) const;
  TTextPos CharRight(TTextPos at) const;
  // Ctrl+Left and Ctrl+Right: to the start of the word before, or of the next word (a run
  // of letters and digits, or of other signs; blanks after a word belong to it).
  TTextPos WordLeft(TTextPos at) const;
  TTextPos WordRight(TTextPos at) const;
  // The word (or run of blanks or signs) at a position, as a double-click selects it.
  std::pair<TTextPos, TTextPos> WordAt(TTextPos at) const;

 private:
  struct TStep {
    TTextPos Start;
    std::u16string Removed;
    std::u16string Inserted;
    TTextPos InsertedEnd;
    TSelection Before;
    bool Typed;
  };
  void Loaded();
  void Changed(int firstLine);
  // Replaces from..to by the text as one step of undo, the caret after it.
  void Edit(TTextPos from, TTextPos to, std::u16string_view text, bool typed);

  TEditorText FText;
  TSelection FSelection;
  std::vector<TStep> FUndo;
  std::uint64_t FVersion = 0;
  std::uint64_t FLoadedVersion = 0;
  std::vector<int> FChangedLines;  // the first line of each change since the load
  bool FTypingGoesOn = false;  // the caret stands where the last typing ended
};

}  // namespace palvetta
