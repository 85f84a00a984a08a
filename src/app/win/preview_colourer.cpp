/*
 * Turns the batch tokenizer's runs into the editor's colour runs. When the editor's version
 * matches the one last passed to TextChanged, a line's runs come from the in-order tokenization;
 * otherwise the line is tokenized alone. ColorOf maps each token kind to its colour, and PlainText
 * falls back to the plain text colour.
 */
#include "app/win/preview_colourer.h"

#include "gui/win/theme_painter.h"

namespace palvetta {
namespace {

COLORREF ColorOf(const THighlighterColors& colors, TBatchTokenKind kind) {
  using enum TBatchTokenKind;
  switch (kind) {
    case Comment: return ToColorRef(colors.Comment);
    case Command: return ToColorRef(colors.Command);
    case Label: return ToColorRef(colors.Label);
    case Variable: return ToColorRef(colors.Variable);
    case String: return ToColorRef(colors.String);
    case Number: return ToColorRef(colors.Number);
    case Operator: return ToColorRef(colors.Operator);
    case PlainText: break;
  }
  return ToColorRef(colors.PlainText);
}

}  // namespace

void TPreviewColourer::TextChanged(std::uint64_t version, int firstLine) {
  FRuns.TextChanged(firstLine);
  // Records the version, so that Colour trusts FRuns only for this text.
  FVersion = version;
}

void TPreviewColourer::Colour(std::uint64_t version, int line, std::u16string_view text,
                              std::vector<TEditorColourRun>& runs) {
  const std::vector<TColourRun> found =
      version == FVersion ? FRuns.RunsOf(line) : TBatchColourRuns::RunsOfLineAlone(text);
  for (const TColourRun& run : found)
    runs.push_back({static_cast<int>(run.Start), static_cast<int>(run.Length), ColorOf(FColors, run.Kind)});
}

}  // namespace palvetta
