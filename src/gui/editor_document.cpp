/*
 * Keeps the editor's text, selection and undo history, and carries out the user's edits and caret
 * moves on them. Each edit goes through Edit, which erases and inserts in TEditorText, records a
 * TStep or extends the last typed one, puts the caret after the new text and calls Changed.
 * Changed logs the edit's first line and raises the version, so FirstLineChangedSince can answer
 * by the difference between two versions. Undo replays the last step backwards. Moves by word rest
 * on ClassOf, which sorts each unit into blanks, word characters and signs.
 */
#include "gui/editor_document.h"

#include <algorithm>

namespace palvetta {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

enum class TCharClass { ccBlank, ccWord, ccSign };

// Blanks are space, tab and the listed non-ASCII spaces; in ASCII only letters, digits and the
// underscore are word characters.
TCharClass ClassOf(char16_t c) {
  if (c == u' ' || c == u'\t' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B))
    return TCharClass::ccBlank;
  if (c < 0x80) {
    const bool word = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                      (c >= u'A' && c <= u'Z') || c == u'_';
    return word ? TCharClass::ccWord : TCharClass::ccSign;
  }
  // Beyond ASCII, letters by far outnumber signs.
  return TCharClass::ccWord;
}

}  // namespace

void TEditorDocument::Load(std::u16string text) {
  FText.Load(std::move(text));
  Loaded();
}

void TEditorDocument::Load(TSingleByteText text) {
  FText.Load(text);
  Loaded();
}

// shrink_to_fit frees the memory of the old steps as well as dropping them.
void TEditorDocument::Loaded() {
  FUndo.clear();
  FUndo.shrink_to_fit();
  FSelection = {};
  FTypingGoesOn = false;
  FChangedLines.clear();
  // Every version handed out before this load is smaller than FLoadedVersion, which
  // FirstLineChangedSince answers with 0.
  FLoadedVersion = ++FVersion;
}

void TEditorDocument::Changed(int firstLine) {
  // One entry per version since the load: entry i is the change that made version FLoadedVersion +
  // i + 1.
  FChangedLines.push_back(firstLine);
  ++FVersion;
}

int TEditorDocument::FirstLineChangedSince(std::uint64_t version) const {
  if (version < FLoadedVersion) return 0;
  const auto since = FChangedLines.begin() + static_cast<std::ptrdiff_t>(version - FLoadedVersion);
  return since >= FChangedLines.end() ? FText.LineCount() : *std::min_element(since, FChangedLines.end());
}

void TEditorDocument::Select(TTextPos anchor, TTextPos caret) {
  FSelection = {FText.Clamp(anchor), FText.Clamp(caret)};
  // Any move of the selection ends the run of typing, so the next typed character opens a new undo
  // step.
  FTypingGoesOn = false;
}

void TEditorDocument::Edit(TTextPos from, TTextPos to, std::u16string_view text, bool typed) {
  if (to < from) std::swap(from, to);
  // An empty edit records no step and does not change the version.
  if (from == to && text.empty()) return;
  // Kept so that undoing a pure insertion puts the selection back as it was.
  const TSelection before = FSelection;
  std::u16string removed = FText.Text(from, to);
  FText.Erase(from, to);
  const TTextPos end = FText.Insert(from, text);
  // Typing joins the last step only if that step was typed too, no move came between, nothing was
  // removed now and the text goes on where it ended. Example: typing "a" at (0,0) records a step
  // ending at (0,1); "b" typed at (0,1) extends it to end at (0,2). Typing over a selection
  // removes text, so it always opens a new step.
  if (typed && FTypingGoesOn && !FUndo.empty() && FUndo.back().Typed && removed.empty() &&
      FUndo.back().InsertedEnd == from) {
    FUndo.back().Inserted += text;
    FUndo.back().InsertedEnd = end;
  } else {
    FUndo.push_back({from, std::move(removed), std::u16string(text), end, before, typed});
  }
  FSelection = {end, end};
  FTypingGoesOn = typed;
  Changed(from.Line);
}

void TEditorDocument::ReplaceSelection(std::u16string_view text, bool typed) {
  Edit(FSelection.Start(), FSelection.End(), text, typed);
}

void TEditorDocument::DeleteBackward() {
  if (FSelection.Empty()) {
    // At the start of the text CharLeft returns the caret itself, and Edit then does nothing.
    // Deletions are never typed, so they are never joined.
    Edit(CharLeft(FSelection.Caret), FSelection.Caret, {}, false);
  } else {
    ReplaceSelection({});
  }
}

void TEditorDocument::DeleteForward() {
  if (FSelection.Empty()) {
    Edit(FSelection.Caret, CharRight(FSelection.Caret), {}, false);
  } else {
    ReplaceSelection({});
  }
}

void TEditorDocument::Undo() {
  if (FUndo.empty()) return;
  // The step is moved out before the pop, which destroys the vector's copy.
  const TStep step = std::move(FUndo.back());
  FUndo.pop_back();
  // Steps are undone last first, so the text here is as it stood right after the step; a joined
  // typing run is erased as a whole because its InsertedEnd moved along with it.
  FText.Erase(step.Start, step.InsertedEnd);
  const TTextPos end = FText.Insert(step.Start, step.Removed);
  // What came back is selected; an undone insertion leaves the caret where it was.
  FSelection = step.Removed.empty() ? step.Before : TSelection{step.Start, end};
  FTypingGoesOn = false;
  Changed(step.Start.Line);
}

TTextPos TEditorDocument::CharLeft(TTextPos at) const {
  at = FText.Clamp(at);
  // At a line's start the move crosses the line break to the previous line's end; at (0,0) it
  // stays put.
  if (at.Column == 0) return at.Line == 0 ? at : TTextPos{at.Line - 1, FText.LineLength(at.Line - 1)};
  const std::u16string_view line = FText.Line(at.Line);
  int column = at.Column - 1;
  // Landing on the low half of a surrogate pair steps onto its high half as well; column > 0 keeps
  // column - 1 inside the line.
  if (column > 0 && IsLowSurrogate(line[static_cast<std::size_t>(column)]) &&
      IsHighSurrogate(line[static_cast<std::size_t>(column) - 1]))
    --column;
  return {at.Line, column};
}

TTextPos TEditorDocument::CharRight(TTextPos at) const {
  at = FText.Clamp(at);
  const std::u16string_view line = FText.Line(at.Line);
  if (at.Column == static_cast<int>(line.size()))
    return at.Line + 1 == FText.LineCount() ? at : TTextPos{at.Line + 1, 0};
  int column = at.Column + 1;
  if (column < static_cast<int>(line.size()) &&
      IsHighSurrogate(line[static_cast<std::size_t>(column) - 1]) &&
      IsLowSurrogate(line[static_cast<std::size_t>(column)]))
    ++column;
  return {at.Line, column};
}

TTextPos TEditorDocument::WordLeft(TTextPos at) const {
  at = FText.Clamp(at);
  // At a line's start the move is a single character, to the previous line's end.
  if (at.Column == 0) return CharLeft(at);
  const std::u16string_view line = FText.Line(at.Line);
  auto column = static_cast<std::size_t>(at.Column);
  while (column > 0 && ClassOf(line[column - 1]) == TCharClass::ccBlank) --column;
  if (column > 0) {
    const TCharClass kind = ClassOf(line[column - 1]);
    while (column > 0 && ClassOf(line[column - 1]) == kind) --column;
  }
  return {at.Line, static_cast<int>(column)};
}

TTextPos TEditorDocument::WordRight(TTextPos at) const {
  at = FText.Clamp(at);
  const std::u16string_view line = FText.Line(at.Line);
  auto column = static_cast<std::size_t>(at.Column);
  if (column == line.size()) return CharRight(at);
  const TCharClass kind = ClassOf(line[column]);
  // From a blank only the blanks are skipped; otherwise the run, then the blanks after it.
  // Example: "foo  bar" from 0 passes "foo" to 3 and the blanks to 5.
  if (kind != TCharClass::ccBlank)
    while (column < line.size() && ClassOf(line[column]) == kind) ++column;
  while (column < line.size() && ClassOf(line[column]) == TCharClass::ccBlank) ++column;
  return {at.Line, static_cast<int>(column)};
}

std::pair<TTextPos, TTextPos> TEditorDocument::WordAt(TTextPos at) const {
  at = FText.Clamp(at);
  const std::u16string_view line = FText.Line(at.Line);
  if (line.empty()) return {at, at};
  // At the line's end, the word before.
  const std::size_t hit = std::min(static_cast<std::size_t>(at.Column), line.size() - 1);
  const TCharClass kind = ClassOf(line[hit]);
  std::size_t start = hit;
  std::size_t end = hit + 1;
  while (start > 0 && ClassOf(line[start - 1]) == kind) --start;
  while (end < line.size() && ClassOf(line[end]) == kind) ++end;
  return {{at.Line, static_cast<int>(start)}, {at.Line, static_cast<int>(end)}};
}

}  // namespace palvetta
