#include "app/win/preview_colourer.h"

#include "base/utf.h"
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

void AddRuns(const THighlighterColors& colors, const TBatchColourRuns& source, int line,
             std::vector<TEditorColourRun>& runs) {
  const std::uint32_t start = source.LineStart(line);
  for (const TColourRun& run : source.RunsOfLines(line, line))
    runs.push_back({static_cast<int>(run.Start - start), static_cast<int>(run.Length),
                    ColorOf(colors, run.Kind)});
}

}  // namespace

void TPreviewColourer::TextLoaded(std::string_view text, const THighlighterColors& colors,
                                  std::uint64_t version) {
  FColors = colors;
  Retokenize(text, version);
}

void TPreviewColourer::Retokenize(std::string_view text, std::uint64_t version) {
  FRuns = TBatchColourRuns(text);
  FVersion = version;
}

void TPreviewColourer::Colour(std::uint64_t version, int line, std::u16string_view text,
                              std::vector<TEditorColourRun>& runs) const {
  if (version == FVersion && line < FRuns.LineCount()) {
    AddRuns(FColors, FRuns, line, runs);
    return;
  }
  AddRuns(FColors, TBatchColourRuns(Utf16ToUtf8(text)), 0, runs);
}

}  // namespace palvetta
