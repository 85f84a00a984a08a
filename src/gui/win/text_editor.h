#pragma once
// A plain-text editor control of our own: it keeps its text in a TEditorDocument and draws
// only the lines in view, so a text of any size shows at once. Caret, mouse and keyboard
// selection, scroll bars and the wheel, the clipboard (CF_UNICODETEXT) and undo work as in
// other editors; lines are not wrapped. Colours come from the owner, a line at a time,
// asked for when a line is first drawn after a change.
//
// It answers the edit control's messages that tools and tests use: WM_GETTEXT,
// WM_GETTEXTLENGTH, WM_SETTEXT, EM_GETSEL and EM_SETSEL (offsets in the text WM_GETTEXT
// gives, a line break being CR LF), EM_REPLACESEL, EM_UNDO, EM_CANUNDO, WM_CUT, WM_COPY,
// WM_PASTE, WM_CLEAR, EM_LINESCROLL, EM_GETFIRSTVISIBLELINE, EM_GETLINECOUNT,
// EM_SCROLLCARET, EM_POSFROMCHAR, EM_CHARFROMPOS, WM_SETFONT and WM_GETFONT.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gui/editor_document.h"
#include "gui/win/text_editor_scroll_bars.h"
#include "gui/win/window.h"

namespace palvetta {

// A run of one colour within a line, in columns; the line's other text has the plain colour.
struct TEditorColourRun {
  int Start;
  int Length;
  COLORREF Colour;
};

struct TTextEditorColours {
  COLORREF Background;
  COLORREF Text;
  COLORREF SelectionBackground;
  COLORREF SelectionText;
};

// Fills runs (given empty) with the colours of a line of the text.
using TLineColourer =
    std::function<void(int line, std::u16string_view text, std::vector<TEditorColourRun>& runs)>;

class TTextEditor : public TWindow {
 public:
  // A child of the parent window, at its top left corner with no size until placed.
  explicit TTextEditor(HWND parent);

  // A new text: the caret at its start, scrolled to the top, nothing to undo.
  void Load(std::u16string text);
  // Bytes are read, not copied: they must stay unchanged until the next load.
  void Load(TSingleByteText text);
  const TEditorDocument& Document() const { return FDocument; }
  // Runs after every change of the text by the user.
  std::function<void()> OnChange;

  void SetColours(const TTextEditorColours& colours);
  void SetColourer(TLineColourer colourer);
  // The colourer would now answer otherwise: every line is coloured again when drawn.
  void ColoursChanged();
  // Whether the line has its colours: it was drawn, or asked about, since the last change.
  bool IsColoured(int line) const { return FColourCache.count(line) != 0; }
  // The colour a character is drawn in; its line is coloured if it was not.
  COLORREF ColourAt(TTextPos at);

  // The edit commands, also on their keys (Ctrl+X, C, V, A, Z, Del). Cut deletes the
  // selection only once the clipboard holds it; Copy says whether it does.
  void Cut();
  bool Copy();
  void Paste();
  void Clear() { EditSelection({}); }
  void Undo();
  void SelectAll();
  void Select(TTextPos anchor, TTextPos caret);
  bool CanPaste() const { return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }

  int TopLine() const { return FTopLine; }
  int LeftPixel() const { return FLeftPixel; }
  // Lines the text area shows whole (at least one).
  int VisibleLines() const;
  void ScrollTo(int topLine, int leftPixel);
  // The scroll bars, drawn in the client area; the text has the rest of it.
  const TEditorScrollBars& ScrollBars() const { return FScrollBars; }
  const RECT& TextArea() const { return FScrollBars.TextArea(); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Painting and measuring (text_editor_painting.cpp).
  void Paint(HDC dc, const RECT& area);
  void PaintLine(HDC dc, int line, int top, int right);
  const std::vector<TEditorColourRun>& RunsOf(int line);
  // Where each column of a line starts, in pixels from the text's left edge; one entry
  // more than the line has units.
  const std::vector<int>& ColumnEdges(HDC dc, int line);
  int XOf(TTextPos at);
  TTextPos PositionAt(int x, int y);
  void MeasureFont();
  // How far the text reaches sideways, in pixels: the widest of the lines measured since
  // the text last changed, as drawn, and never less than the longest line's characters at
  // the average width would take.
  int HorizontalExtent() const;

  void Loaded();
  // Editing and moving (text_editor.cpp).
  void EditSelection(std::u16string_view text, bool typed = false);
  void Edited();
  void MoveCaret(TTextPos to, bool extend, bool keepGoalX = false);
  bool HandleKey(WPARAM key);
  void HandleChar(wchar_t c);
  void HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);
  // The track position is the thumb's, for SB_THUMBTRACK and SB_THUMBPOSITION.
  void HandleScroll(int bar, WORD request, int trackPosition);
  void UpdateScrollBars();
  void ScrollCaretIntoView();
  void PlaceCaret();
  LRESULT GetSel(WPARAM wParam, LPARAM lParam) const;
  void SetSel(LPARAM start, LPARAM end);

  TEditorDocument FDocument;
  TLineColourer FColourer;
  TTextEditorColours FColours;
  std::unordered_map<int, std::vector<TEditorColourRun>> FColourCache;
  HFONT FFont = nullptr;
  int FLineHeight = 1;
  int FCharWidth = 1;
  int FTabWidth = 8;
  int FTopLine = 0;
  int FLeftPixel = 0;
  int FGoalX = -1;  // the caret's x kept over up and down moves; -1 when none
  int FWheelDelta = 0;
  bool FDragging = false;
  bool FFocused = false;
  wchar_t FHighSurrogate = 0;  // the first half of a typed pair
  // The column edges of the line measured last, for the caret and the mouse.
  int FMeasuredLine = -1;
  std::uint64_t FMeasuredVersion = 0;
  std::vector<int> FEdges;
  // The widest line measured while the text had that version, and whether it grew since
  // the scroll bars last took the extent.
  int FWidestMeasured = 0;
  std::uint64_t FWidestVersion = 0;
  bool FExtentGrew = false;
  TEditorScrollBars FScrollBars{*this, [this](int bar, WORD request, int position) {
                                  HandleScroll(bar, request, position);
                                }};
};

}  // namespace palvetta
