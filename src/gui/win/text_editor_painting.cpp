// The text editor's drawing and measuring: only the lines in view are coloured, measured
// and drawn, a band of lines at a time into a bitmap first, with the scroll bars, so that
// nothing flickers.

#include <algorithm>

#include "gui/win/text_editor.h"

namespace palvetta {
namespace {

constexpr int kMargin = 4;  // pixels left of the text
// Lines are measured in pieces of this many units, well within what GDI takes at once.
constexpr int kMeasurePiece = 4096;
// Past this many coloured lines the cache starts afresh.
constexpr std::size_t kMostCachedLines = 20000;
// Lines drawn off screen before they are shown together.
constexpr int kLinesPerBand = 4;

// A device context of the window with the editor's font selected.
class TFontDc {
 public:
  TFontDc(HWND window, HFONT font) : FWindow(window), FDc(GetDC(window)) {
    FOld = SelectObject(FDc, font);
  }
  ~TFontDc() {
    SelectObject(FDc, FOld);
    ReleaseDC(FWindow, FDc);
  }
  TFontDc(const TFontDc&) = delete;
  TFontDc& operator=(const TFontDc&) = delete;
  HDC Get() const { return FDc; }

 private:
  HWND FWindow;
  HDC FDc;
  HGDIOBJ FOld;
};

HFONT FontOrDefault(HFONT font) {
  return font ? font : static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
}

int FloorDiv(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

}  // namespace

void TTextEditor::MeasureFont() {
  const TFontDc dc(Handle(), FontOrDefault(FFont));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc.Get(), &metrics);
  FLineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
  FCharWidth = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
  FMeasuredLine = -1;
  FWidestMeasured = 0;
}

int TTextEditor::HorizontalExtent() const {
  const int estimate = (FDocument.Text().LongestLine() + 1) * FCharWidth;
  if (FWidestVersion != FDocument.Version()) return estimate;
  // Room for the caret, or a selected line break, after the widest line's end.
  return std::max(estimate, kMargin + FWidestMeasured + FCharWidth);
}

const std::vector<int>& TTextEditor::ColumnEdges(HDC dc, int line) {
  if (line == FMeasuredLine && FMeasuredVersion == FDocument.Version()) return FEdges;
  const std::u16string_view text = FDocument.Text().Line(line);
  const int count = static_cast<int>(text.size());
  FEdges.assign(text.size() + 1, 0);
  const int tabPixels = FTabWidth * FCharWidth;
  std::vector<int> extents;
  int x = 0;
  for (int i = 0; i < count;) {
    if (text[static_cast<std::size_t>(i)] == u'\t') {
      x = (x / tabPixels + 1) * tabPixels;
      FEdges[static_cast<std::size_t>(++i)] = x;
      continue;
    }
    int end = i;
    while (end < count && end - i < kMeasurePiece && text[static_cast<std::size_t>(end)] != u'\t')
      ++end;
    extents.resize(static_cast<std::size_t>(end - i));
    SIZE size = {};
    GetTextExtentExPointW(dc, reinterpret_cast<const wchar_t*>(text.data()) + i, end - i, 0,
                          nullptr, extents.data(), &size);
    for (int k = 0; k < end - i; ++k)
      FEdges[static_cast<std::size_t>(i + k + 1)] = x + extents[static_cast<std::size_t>(k)];
    x += size.cx;
    i = end;
  }
  FMeasuredLine = line;
  FMeasuredVersion = FDocument.Version();
  if (FWidestVersion != FMeasuredVersion) {
    FWidestVersion = FMeasuredVersion;
    FWidestMeasured = 0;
  }
  if (x > FWidestMeasured) {
    FWidestMeasured = x;
    FExtentGrew = true;
  }
  return FEdges;
}

int TTextEditor::XOf(TTextPos at) {
  at = FDocument.Text().Clamp(at);
  const TFontDc dc(Handle(), FontOrDefault(FFont));
  return kMargin + ColumnEdges(dc.Get(), at.Line)[static_cast<std::size_t>(at.Column)];
}

TTextPos TTextEditor::PositionAt(int x, int y) {
  const TEditorText& text = FDocument.Text();
  const int line = std::clamp(FTopLine + FloorDiv(y, FLineHeight), 0, text.LineCount() - 1);
  const TFontDc dc(Handle(), FontOrDefault(FFont));
  const std::vector<int>& edges = ColumnEdges(dc.Get(), line);
  const int textX = x + FLeftPixel - kMargin;
  // The nearer edge of the character under the point.
  const auto after = std::upper_bound(edges.begin(), edges.end(), textX);
  auto column = static_cast<int>(after - edges.begin());
  if (column >= static_cast<int>(edges.size())) {
    column = static_cast<int>(edges.size()) - 1;
  } else if (column > 0 && textX - edges[static_cast<std::size_t>(column) - 1] <
                               edges[static_cast<std::size_t>(column)] - textX) {
    --column;
  }
  // Never between the halves of a surrogate pair.
  const std::u16string_view chars = text.Line(line);
  if (column > 0 && column < static_cast<int>(chars.size()) &&
      chars[static_cast<std::size_t>(column)] >= 0xDC00 && chars[static_cast<std::size_t>(column)] <= 0xDFFF)
    --column;
  return {line, column};
}

const std::vector<TEditorColourRun>& TTextEditor::RunsOf(int line) {
  const auto found = FColourCache.find(line);
  if (found != FColourCache.end()) return found->second;
  if (FColourCache.size() >= kMostCachedLines) FColourCache.clear();
  std::vector<TEditorColourRun>& runs = FColourCache[line];
  if (FColourer) FColourer(line, FDocument.Text().Line(line), runs);
  std::sort(runs.begin(), runs.end(),
            [](const TEditorColourRun& a, const TEditorColourRun& b) { return a.Start < b.Start; });
  return runs;
}

void TTextEditor::Paint(HDC target, const RECT& area) {
  RECT client = {};
  GetClientRect(Handle(), &client);
  if (client.right <= 0 || client.bottom <= 0 || area.right <= area.left || area.bottom <= area.top) {
    return;
  }
  // Drawn a band of lines at a time through a small bitmap, each band shown whole: a
  // bitmap of the whole area would be fresh memory on every paint, which the system maps
  // a page at a time, and would cost more than the drawing.
  const int bandHeight = FLineHeight * kLinesPerBand;
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, area.right - area.left, bandHeight);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, FontOrDefault(FFont));
  SetBkMode(dc, TRANSPARENT);
  const int lines = FDocument.Text().LineCount();
  const int textBottom = TextArea().bottom;
  // Bands start at a line's top, so that no line is split between two of them.
  for (int top = FloorDiv(area.top, FLineHeight) * FLineHeight; top < area.bottom;
       top += bandHeight) {
    // The bitmap shows the client area from (area.left, top) on.
    SetViewportOrgEx(dc, -area.left, -top, nullptr);
    const RECT band = {area.left, top, area.right, top + bandHeight};
    SetBkColor(dc, FColours.Background);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    const int first = FTopLine + std::max(0, top) / FLineHeight;
    const int bottom = std::min(top + bandHeight, textBottom);
    const int last = std::min(lines - 1, FTopLine + (bottom - 1) / FLineHeight);
    for (int line = first; line <= last; ++line)
      PaintLine(dc, line, (line - FTopLine) * FLineHeight, TextArea().right);
    FScrollBars.Paint(dc);
    const int from = std::max(top, static_cast<int>(area.top));
    const int to = std::min(top + bandHeight, static_cast<int>(area.bottom));
    BitBlt(target, area.left, from, area.right - area.left, to - from, dc, area.left, from, SRCCOPY);
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // A line drawn wider than the bar knew: the bar takes its width and is drawn again.
  if (FExtentGrew) UpdateScrollBars();
}

void TTextEditor::PaintLine(HDC dc, int line, int top, int right) {
  // Nothing measures another line while this one is drawn.
  const std::vector<int>& edges = ColumnEdges(dc, line);
  const std::u16string_view text = FDocument.Text().Line(line);
  const int count = static_cast<int>(text.size());
  const int left = kMargin - FLeftPixel;
  // The columns in view, and their characters as drawn (a tab as a blank).
  const int from = static_cast<int>(
      std::upper_bound(edges.begin(), edges.end(), -left) - edges.begin()) - 1;
  const int to = static_cast<int>(
      std::lower_bound(edges.begin(), edges.end(), right - left) - edges.begin());
  const int firstColumn = std::clamp(from, 0, count);
  const int endColumn = std::clamp(to, firstColumn, count);
  std::wstring shown(reinterpret_cast<const wchar_t*>(text.data()) + firstColumn,
                     static_cast<std::size_t>(endColumn - firstColumn));
  std::replace(shown.begin(), shown.end(), L'\t', L' ');
  std::vector<INT> advances(shown.size());
  for (std::size_t k = 0; k < shown.size(); ++k)
    advances[k] = edges[firstColumn + k + 1] - edges[firstColumn + k];
  const auto draw = [&](int a, int b, COLORREF colour) {
    a = std::max(a, firstColumn);
    b = std::min(b, endColumn);
    if (b <= a) return;
    SetTextColor(dc, colour);
    const auto offset = static_cast<std::size_t>(a - firstColumn);
    ExtTextOutW(dc, left + edges[static_cast<std::size_t>(a)], top, 0, nullptr, shown.data() + offset,
                static_cast<UINT>(b - a), advances.data() + offset);
  };

  int column = firstColumn;
  for (const TEditorColourRun& run : RunsOf(line)) {
    const int start = std::max(run.Start, column);
    const int end = std::min(run.Start + run.Length, endColumn);
    if (end <= start) continue;
    draw(column, start, FColours.Text);
    draw(start, end, run.Colour);
    column = end;
  }
  draw(column, endColumn, FColours.Text);

  const TSelection& selection = FDocument.Selection();
  if (selection.Empty() || line < selection.Start().Line || line > selection.End().Line) return;
  const int selectedFrom = line == selection.Start().Line ? selection.Start().Column : 0;
  const int selectedTo = line == selection.End().Line ? selection.End().Column : count;
  // A selected line break shows as a character's width past the line's end.
  const int breakWidth = line < selection.End().Line ? FCharWidth : 0;
  RECT selected = {left + edges[static_cast<std::size_t>(selectedFrom)], top,
                   left + edges[static_cast<std::size_t>(selectedTo)] + breakWidth, top + FLineHeight};
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, selected.left, selected.top, selected.right, selected.bottom);
  SetBkColor(dc, FColours.SelectionBackground);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &selected, nullptr, 0, nullptr);
  draw(selectedFrom, selectedTo, FColours.SelectionText);
  RestoreDC(dc, saved);
}

}  // namespace palvetta
