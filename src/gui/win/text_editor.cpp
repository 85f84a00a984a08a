/*
 * Handles the editor window's messages and turns keys, typed characters, mouse presses and
 * edit-control messages into changes of the TEditorDocument's text, selection and scroll position.
 * Each edit ends in Edited, which drops cached line colours, forgets the goal x, refreshes the
 * scroll bars, brings the caret into view, repaints and calls OnChange. Selection moves go through
 * Select and MoveCaret, and scrolling goes through ScrollTo, which clamps the position before
 * updating the bars and caret and repainting. The caret exists only while the window has focus, so
 * PlaceCaret does nothing without it.
 */
#include "gui/win/text_editor.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

namespace palvetta {
namespace {

// Timer id for scrolling on during a mouse drag. WM_TIMER tells it apart from the scroll bars'
// repeat timer by id alone, so the two ids must differ.
constexpr UINT_PTR kDragScrollTimer = 1;
constexpr UINT kDragScrollMs = 50;

// Another program may hold the clipboard for a moment.
bool OpenClipboardSoon(HWND owner) {
  // Ten tries, 10 ms apart. A clipboard held for longer than about 100 ms makes the caller give
  // up: Copy returns false and Paste gets empty text.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(owner)) return true;
    Sleep(10);
  }
  return false;
}

// Placed on the clipboard whole (not rendered on request), so it stays there after the
// editor has gone; false when the clipboard did not take it.
bool PutOnClipboard(HWND owner, std::u16string_view text) {
  // One extra unit holds the terminating zero that CF_UNICODETEXT needs. SetClipboardData takes
  // only a movable block.
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
  if (!data) return false;
  auto* target = static_cast<char16_t*>(GlobalLock(data));
  std::memcpy(target, text.data(), text.size() * sizeof(char16_t));
  target[text.size()] = 0;
  GlobalUnlock(data);
  // The block is filled before the clipboard is opened, so the clipboard is held only briefly. If
  // opening fails, the block is still ours and is freed here.
  if (!OpenClipboardSoon(owner)) {
    GlobalFree(data);
    return false;
  }
  // EmptyClipboard makes this window the owner and drops every other format, so only this text
  // remains.
  EmptyClipboard();
  const bool taken = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
  // Once taken, the block belongs to the system and must not be freed. Only a refused block is
  // freed here.
  if (!taken) GlobalFree(data);
  CloseClipboard();
  return taken;
}

// Returns empty text when the clipboard cannot be opened or holds no text, and Paste treats that
// as nothing to paste.
std::u16string ClipboardText(HWND owner) {
  std::u16string text;
  if (!OpenClipboardSoon(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* source = static_cast<const char16_t*>(GlobalLock(data))) {
      // Never past the block, should its text lack the final zero.
      const std::size_t units = GlobalSize(data) / sizeof(char16_t);
      // For example, an 8-byte block holding u"ab" and a zero gives 4 units, of which 2 are
      // copied.
      text.assign(source, std::find(source, source + units, u'\0'));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// A negative SHORT means the high bit is set: the key was down when the message now being handled
// was posted, not necessarily at this moment.
bool KeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

TTextEditor::TTextEditor(HWND parent) {
  // The system colours follow the field order of TTextEditorColours: background, text, selection
  // background, selection text.
  FColours = {GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT),
              GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
  TWindowArgs args;
  args.ClassName = L"PalvettaTextEditor";
  args.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
  args.ExStyle = WS_EX_CLIENTEDGE;
  args.Owner = parent;
  args.Pos = {0, 0, 0, 0};
  Create(args);
  MeasureFont();
}

void TTextEditor::Load(std::u16string text) {
  FDocument.Load(std::move(text));
  Loaded();
}

void TTextEditor::Load(TSingleByteText text) {
  FDocument.Load(text);
  Loaded();
}

// Drops everything tied to the old text: line colours, the goal x and the measured column edges.
// FMeasuredLine of -1 matches no line, so no edges are reused. The view returns to the top left
// before the bars and caret are recomputed.
void TTextEditor::Loaded() {
  FColourCache.clear();
  FMeasuredLine = -1;
  FTopLine = 0;
  FLeftPixel = 0;
  FGoalX = -1;
  UpdateScrollBars();
  PlaceCaret();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TTextEditor::SetColours(const TTextEditorColours& colours) {
  FColours = colours;
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TTextEditor::SetColourer(TLineColourer colourer) {
  FColourer = std::move(colourer);
  ColoursChanged();
}

void TTextEditor::ColoursChanged() {
  FColourCache.clear();
  InvalidateRect(Handle(), nullptr, FALSE);
}

// Clamps the position into the text, then looks for a run covering its column. For example, a run
// {Start 4, Length 3} covers columns 4 to 6. A column outside every run gets the plain text
// colour.
COLORREF TTextEditor::ColourAt(TTextPos at) {
  at = FDocument.Text().Clamp(at);
  for (const TEditorColourRun& run : RunsOf(at.Line))
    if (at.Column >= run.Start && at.Column < run.Start + run.Length) return run.Colour;
  return FColours.Text;
}

// OnChange runs last, after the view has settled, so a handler sees the new text, caret and scroll
// position.
void TTextEditor::Edited() {
  FColourCache.clear();
  FGoalX = -1;
  UpdateScrollBars();
  ScrollCaretIntoView();
  InvalidateRect(Handle(), nullptr, FALSE);
  if (OnChange) OnChange();
}

void TTextEditor::EditSelection(std::u16string_view text, bool typed) {
  // With nothing selected and nothing to insert there is no edit, so neither the document nor
  // OnChange is touched.
  if (FDocument.Selection().Empty() && text.empty()) return;
  FDocument.ReplaceSelection(text, typed);
  Edited();
}

void TTextEditor::Cut() {
  // A clipboard another program holds keeps the text where it was, not lost.
  if (Copy()) EditSelection({});
}

// Returns false for an empty selection, so Copy, Cut and Ctrl+C leave the clipboard as it was.
bool TTextEditor::Copy() {
  return !FDocument.Selection().Empty() && PutOnClipboard(Handle(), FDocument.SelectedText());
}

void TTextEditor::Paste() {
  const std::u16string text = ClipboardText(Handle());
  // An empty or unreadable clipboard inserts nothing. Otherwise the text replaces the selection as
  // one edit.
  if (!text.empty()) EditSelection(text);
}

void TTextEditor::Undo() {
  // Without undo history, nothing changes and OnChange does not run.
  if (!FDocument.CanUndo()) return;
  FDocument.Undo();
  Edited();
}

void TTextEditor::SelectAll() { Select({}, FDocument.Text().End()); }

// Every selection change resets the goal x, and MoveCaret restores it for vertical moves. Select
// neither scrolls nor calls OnChange.
void TTextEditor::Select(TTextPos anchor, TTextPos caret) {
  FDocument.Select(anchor, caret);
  FGoalX = -1;
  PlaceCaret();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TTextEditor::MoveCaret(TTextPos to, bool extend, bool keepGoalX) {
  // FGoalX is saved because Select clears it. With extend, the old anchor stays and only the caret
  // moves, so the selection grows or shrinks. Without extend, both ends go to the target.
  const int goalX = FGoalX;
  Select(extend ? FDocument.Selection().Anchor : to, to);
  FGoalX = keepGoalX ? goalX : -1;
  ScrollCaretIntoView();
}

// Counts whole lines only: a 95-pixel text area with 16-pixel lines gives 5. The result is never
// zero, so page sizes and clamps stay positive.
int TTextEditor::VisibleLines() const {
  return std::max(1, static_cast<int>(TextArea().bottom) / FLineHeight);
}

void TTextEditor::ScrollTo(int topLine, int leftPixel) {
  // Both positions are clamped. With 100 lines and 20 visible, the top may run from 0 to 80, which
  // keeps the last line at the bottom. With an extent of 900 pixels and a 400-pixel text area, the
  // left edge may run from 0 to 501.
  const int lines = FDocument.Text().LineCount();
  topLine = std::clamp(topLine, 0, std::max(0, lines - VisibleLines()));
  // No further than the sideways bar reaches: its thumb then tells where the view is.
  leftPixel = std::clamp(leftPixel, 0,
                         std::max(0, HorizontalExtent() - static_cast<int>(TextArea().right) + 1));
  // An unchanged position skips the repaint. A measured line that widened since the last bar
  // update must still reach the horizontal bar.
  if (topLine == FTopLine && leftPixel == FLeftPixel) {
    if (FExtentGrew) UpdateScrollBars();
    return;
  }
  FTopLine = topLine;
  FLeftPixel = leftPixel;
  UpdateScrollBars();
  PlaceCaret();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TTextEditor::ScrollCaretIntoView() {
  const TTextPos caret = FDocument.Selection().Caret;
  int top = FTopLine;
  const int visible = VisibleLines();
  if (caret.Line < top) top = caret.Line;
  if (caret.Line >= top + visible) top = caret.Line - visible + 1;
  const int x = XOf(caret);
  int left = FLeftPixel;
  // The usable width leaves two average characters of margin. A caret that crosses an edge is
  // placed a quarter of the width inside it: with width 400 and the caret at x 1000 past the
  // right, left becomes 700 (1000 − 400 + 100).
  const int width = std::max(1, static_cast<int>(TextArea().right) - 2 * FCharWidth);
  if (x < left) left = std::max(0, x - width / 4);
  if (x > left + width) left = x - width + width / 4;
  ScrollTo(top, left);
}

void TTextEditor::UpdateScrollBars() {
  // The vertical bar gets the last line index, the visible lines and the top line. The horizontal
  // bar gets the measured extent, the text area's width and the left pixel. Clearing FExtentGrew
  // records that the bar now holds the extent.
  FScrollBars.SetRange(SB_VERT, FDocument.Text().LineCount() - 1, VisibleLines(), FTopLine);
  FScrollBars.SetRange(SB_HORZ, HorizontalExtent(), std::max(1, static_cast<int>(TextArea().right)),
                       FLeftPixel);
  FExtentGrew = false;
}

// Vertical units are lines and horizontal units are pixels, so a sideways line step is one average
// character width. A vertical page is one line less than the bar's page, so one line stays in view
// across the move. SB_BOTTOM goes to the bar's maximum, which ScrollTo clamps to what fits. Other
// requests, such as SB_ENDSCROLL, do nothing.
void TTextEditor::HandleScroll(int bar, WORD request, int trackPosition) {
  const TScrollBarGeometry& geometry = FScrollBars.Geometry(bar);
  const bool vertical = bar == SB_VERT;
  const int step = vertical ? 1 : FCharWidth;
  const int page = std::max(1, geometry.Page() - (vertical ? 1 : 0));
  int position = vertical ? FTopLine : FLeftPixel;
  switch (request) {
    case SB_LINEUP: position -= step; break;
    case SB_LINEDOWN: position += step; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = geometry.Max(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = trackPosition; break;
    default: return;
  }
  if (vertical) {
    ScrollTo(position, FLeftPixel);
  } else {
    ScrollTo(FTopLine, position);
  }
}

void TTextEditor::PlaceCaret() {
  // Without focus there is no caret, because WM_KILLFOCUS destroys it.
  if (!FFocused) return;
  const TTextPos caret = FDocument.Selection().Caret;
  // Two pixels wide, between the characters rather than over the next one.
  const int x = XOf(caret) - FLeftPixel - 2;
  const int y = (caret.Line - FTopLine) * FLineHeight;
  // Out of sight where it would stand over the scroll bars.
  const RECT& area = TextArea();
  // If the caret's box would cross the text area's right or bottom edge, it is parked at a
  // negative position above and left of the client area.
  const bool inside = x + 2 <= area.right && y + FLineHeight <= area.bottom;
  SetCaretPos(inside ? x : -4, inside ? y : -FLineHeight - 4);
}

// Returns true for a key it acted on, and WM_KEYDOWN then returns 0. Returning false passes the
// key on to TWindow.
bool TTextEditor::HandleKey(WPARAM key) {
  const bool control = KeyDown(VK_CONTROL);
  const bool shift = KeyDown(VK_SHIFT);
  const TEditorText& text = FDocument.Text();
  const TTextPos caret = FDocument.Selection().Caret;
  // The first of a run of up or down moves records the caret's x. MoveCaret's keepGoalX carries it
  // over later moves, so crossing a short line and coming back restores the column. The target
  // line is clamped to the text, and PositionAt turns the goal x and that line's y back into a
  // position.
  const auto vertical = [&](int lines) {
    if (FGoalX < 0) FGoalX = XOf(caret);
    const int line = std::clamp(caret.Line + lines, 0, text.LineCount() - 1);
    const int y = (line - FTopLine) * FLineHeight;
    MoveCaret(PositionAt(FGoalX - FLeftPixel, y), shift, true);
  };
  // Left and Right end a selection at its side; with Ctrl they go by word.
  const auto horizontal = [&](bool forward) {
    const TSelection& selection = FDocument.Selection();
    if (!shift && !control && !selection.Empty())
      return MoveCaret(forward ? selection.End() : selection.Start(), false);
    if (control) return MoveCaret(forward ? FDocument.WordRight(caret) : FDocument.WordLeft(caret), shift);
    MoveCaret(forward ? FDocument.CharRight(caret) : FDocument.CharLeft(caret), shift);
  };
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
      horizontal(key == VK_RIGHT);
      return true;
    case VK_UP:
    case VK_DOWN: {
      // Ctrl scrolls the view and leaves the caret.
      const int step = key == VK_UP ? -1 : 1;
      if (control) {
        ScrollTo(FTopLine + step, FLeftPixel);
      } else {
        vertical(step);
      }
      return true;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      // The view and the caret move by a page less a line.
      const int page = std::max(1, VisibleLines() - 1) * (key == VK_PRIOR ? -1 : 1);
      // The view scrolls first and the caret then moves the same number of lines. Near the start
      // or end of the text, the caret still moves when the view can scroll no further.
      ScrollTo(FTopLine + page, FLeftPixel);
      vertical(page);
      return true;
    }
    case VK_HOME:
      // Ctrl+Home goes to the start of the text and Home to the start of the line. Shift keeps the
      // anchor, extending the selection.
      MoveCaret(control ? TTextPos{} : TTextPos{caret.Line, 0}, shift);
      return true;
    case VK_END:
      MoveCaret(control ? text.End() : TTextPos{caret.Line, text.LineLength(caret.Line)}, shift);
      return true;
    case VK_BACK:
    case VK_DELETE: {
      if (key == VK_DELETE && shift) {
        Cut();
        return true;
      }
      // Deleting at the text's start or end changes nothing. The version check keeps that from
      // counting as an edit and calling OnChange.
      const std::uint64_t version = FDocument.Version();
      if (key == VK_BACK) {
        FDocument.DeleteBackward();
      } else {
        FDocument.DeleteForward();
      }
      if (FDocument.Version() != version) Edited();
      return true;
    }
    case VK_INSERT:
      // Ctrl+Insert copies and Shift+Insert pastes. With both keys held, it copies first and then
      // pastes.
      if (control) Copy();
      if (shift) Paste();
      return true;
    default:
      break;
  }
  // Letter shortcuts need Ctrl alone. With Shift or Alt also down, the key is not handled here;
  // AltGr reports as Ctrl plus Alt.
  if (!control || shift || KeyDown(VK_MENU)) return false;
  switch (key) {
    case 'A': SelectAll(); return true;
    case 'C': Copy(); return true;
    case 'V': Paste(); return true;
    case 'X': Cut(); return true;
    case 'Z': Undo(); return true;
    default: return false;
  }
}

// A character outside the basic plane arrives as two WM_CHAR messages. The high half waits in
// FHighSurrogate and is inserted only together with the low half that follows. A lone low half, or
// a high half followed by anything else, is dropped.
void TTextEditor::HandleChar(wchar_t c) {
  if (c >= 0xD800 && c <= 0xDBFF) {
    FHighSurrogate = c;
    return;
  }
  if (c >= 0xDC00 && c <= 0xDFFF) {
    if (FHighSurrogate) {
      const char16_t pair[] = {static_cast<char16_t>(FHighSurrogate), static_cast<char16_t>(c)};
      EditSelection({pair, 2}, true);
    }
    FHighSurrogate = 0;
    return;
  }
  FHighSurrogate = 0;
  // Enter inserts CR LF. Below 0x20, only Tab counts as text, so control characters such as
  // Ctrl+A's 0x01, already handled in HandleKey, insert nothing.
  if (c == L'\r') {
    EditSelection(u"\r\n", true);
  } else if (c == L'\t' || c >= 0x20) {
    // Control characters (Ctrl+letter, Backspace's own) are keys, not text.
    if (c == 0x7F) return;
    const char16_t typed = static_cast<char16_t>(c);
    EditSelection({&typed, 1}, true);
  }
}

void TTextEditor::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  switch (message) {
    case WM_LBUTTONDOWN: {
      // A press on a scroll bar belongs to the bars and never moves the caret.
      if (FScrollBars.ButtonDown({x, y})) break;
      SetFocus(Handle());
      const TTextPos at = PositionAt(x, y);
      // Shift+click extends the selection from its anchor. The capture keeps mouse moves arriving
      // outside the window, and the timer keeps scrolling while the mouse stands still beyond the
      // text.
      MoveCaret(at, (wParam & MK_SHIFT) != 0);
      FDragging = true;
      SetCapture(Handle());
      SetTimer(Handle(), kDragScrollTimer, kDragScrollMs, nullptr);
      break;
    }
    case WM_LBUTTONDBLCLK: {
      // A second click on a bar is another press of it.
      if (FScrollBars.ButtonDown({x, y})) break;
      const auto [start, end] = FDocument.WordAt(PositionAt(x, y));
      Select(start, end);
      break;
    }
    case WM_MOUSEMOVE:
      if (FScrollBars.Tracking()) {
        FScrollBars.MouseMove({x, y});
      } else if (FDragging) {
        // Holds y between one pixel above the text and its bottom edge, so a fast drag far outside
        // moves to just past the view. The drag timer then carries the scroll on.
        MoveCaret(PositionAt(x, std::clamp(y, -1, static_cast<int>(TextArea().bottom))), true);
      }
      break;
    case WM_LBUTTONUP:
      // ButtonUp always runs, ending any scroll-bar press. The timer and capture are released only
      // if a text drag held them.
      FScrollBars.ButtonUp();
      if (FDragging) {
        FDragging = false;
        KillTimer(Handle(), kDragScrollTimer);
        ReleaseCapture();
      }
      break;
    default:
      break;
  }
}

// Offsets refer to the text as WM_GETTEXT gives it, with start before end whatever the drag
// direction. The DWORD pointers receive the full values, while the result packs each into 16 bits,
// so an offset of 70000 reads as 65535 there.
LRESULT TTextEditor::GetSel(WPARAM wParam, LPARAM lParam) const {
  const TEditorText& text = FDocument.Text();
  const auto start = static_cast<DWORD>(text.OffsetOf(FDocument.Selection().Start()));
  const auto end = static_cast<DWORD>(text.OffsetOf(FDocument.Selection().End()));
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
  return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
}

// As the edit control: a start of -1 leaves nothing selected, an end of -1 is the end.
void TTextEditor::SetSel(LPARAM start, LPARAM end) {
  // Both values are read as 32-bit ints, so a start of (WPARAM)-1 counts as -1. Any other negative
  // value stands for the text's end, so (0, -1) selects everything.
  const TEditorText& text = FDocument.Text();
  if (static_cast<int>(start) == -1) {
    const TTextPos caret = FDocument.Selection().Caret;
    Select(caret, caret);
    return;
  }
  const auto offset = [&](LPARAM value) {
    return static_cast<int>(value) < 0 ? text.Length() : static_cast<std::size_t>(value);
  };
  Select(text.PositionAt(offset(start)), text.PositionAt(offset(end)));
}

LRESULT TTextEditor::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // WM_PAINT fills the whole area itself, so erasing first would only make the text flash.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint = {};
      HDC dc = BeginPaint(Handle(), &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(Handle(), &paint);
      return 0;
    }
    // The bars are placed first, because TextArea comes from them. ScrollTo then re-clamps the
    // position to the new size, so a taller window may lower the top line to fill the view.
    case WM_SIZE: {
      RECT client = {};
      GetClientRect(Handle(), &client);
      FScrollBars.Place(client);
      UpdateScrollBars();
      ScrollTo(FTopLine, FLeftPixel);
      InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    }
    // The caret is rebuilt at the new line height only while the window has focus, since it exists
    // only then. The low word of lParam asks for a repaint.
    case WM_SETFONT:
      FFont = reinterpret_cast<HFONT>(wParam);
      MeasureFont();
      if (FFocused) {
        CreateCaret(Handle(), nullptr, 2, FLineHeight);
        ShowCaret(Handle());
      }
      UpdateScrollBars();
      PlaceCaret();
      if (LOWORD(lParam)) InvalidateRect(Handle(), nullptr, FALSE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(FFont);
    case WM_SETFOCUS:
      FFocused = true;
      CreateCaret(Handle(), nullptr, 2, FLineHeight);
      PlaceCaret();
      ShowCaret(Handle());
      return 0;
    case WM_KILLFOCUS:
      FFocused = false;
      DestroyCaret();
      return 0;
    case WM_SETCURSOR:
      // Shows the arrow over the bars and the I-beam over the text. Other hit areas fall through
      // to TWindow.
      if (LOWORD(lParam) == HTCLIENT) {
        POINT at = {};
        GetCursorPos(&at);
        ScreenToClient(Handle(), &at);
        SetCursor(LoadCursorW(nullptr, FScrollBars.Contains(at) ? IDC_ARROW : IDC_IBEAM));
        return TRUE;
      }
      break;
    case WM_GETDLGCODE:
      // Asks the dialog for arrows, characters, Tab and the Enter key-down, so Enter breaks a line
      // instead of pressing the default button. DLGC_HASSETSEL lets the dialog select the text
      // through EM_SETSEL when the editor is tabbed into.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_HASSETSEL |
             (lParam && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
                      reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN
                  ? DLGC_WANTMESSAGE
                  : 0);
    case WM_KEYDOWN:
      if (HandleKey(wParam)) return 0;
      break;
    case WM_CHAR:
      HandleChar(static_cast<wchar_t>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      HandleMouse(message, wParam, lParam);
      return 0;
    // If capture is taken away mid-drag, both the scroll-bar press and the text drag end, and the
    // drag timer stops.
    case WM_CAPTURECHANGED:
      FScrollBars.CaptureLost();
      FDragging = false;
      KillTimer(Handle(), kDragScrollTimer);
      return 0;
    case WM_TIMER:
      if (wParam == TEditorScrollBars::kRepeatTimer) FScrollBars.Repeat();
      if (wParam == kDragScrollTimer && FDragging) {
        // A drag above or below the text scrolls it on.
        POINT at = {};
        GetCursorPos(&at);
        ScreenToClient(Handle(), &at);
        // Acts only when the pointer is above or below the text; within it, WM_MOUSEMOVE already
        // moves the caret.
        if (at.y < 0 || at.y >= TextArea().bottom) MoveCaret(PositionAt(at.x, at.y), true);
      }
      return 0;
    // Deltas add up across messages, so a wheel that sends steps of 40 scrolls once every three
    // messages (120), and any remainder is kept. A positive delta scrolls up. WHEEL_PAGESCROLL
    // means a page, taken as the visible lines less one. If the setting cannot be read, lines
    // stays 3.
    case WM_MOUSEWHEEL: {
      UINT lines = 3;
      SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
      FWheelDelta += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = FWheelDelta / WHEEL_DELTA;
      FWheelDelta %= WHEEL_DELTA;
      if (lines == WHEEL_PAGESCROLL) lines = static_cast<UINT>(std::max(1, VisibleLines() - 1));
      ScrollTo(FTopLine - notches * static_cast<int>(lines), FLeftPixel);
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A thumb position sent from outside has the message's 16 bits; the editor's own bars
      // hand over the whole position.
      HandleScroll(message == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(FDocument.Text().Length());
    case WM_GETTEXT: {
      // wParam is the buffer size in units, terminator included. The text is cut to wParam − 1
      // units and always zero-terminated, and the count copied is returned: a wParam of 4 with
      // "hello" gives "hel" and 3.
      if (wParam == 0 || !lParam) return 0;
      const std::u16string text = FDocument.Text().Text();
      const std::size_t count = std::min(text.size(), static_cast<std::size_t>(wParam) - 1);
      auto* target = reinterpret_cast<char16_t*>(lParam);
      std::memcpy(target, text.data(), count * sizeof(char16_t));
      target[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      // A null pointer loads an empty text, and Load resets the view and undo history as for any
      // new text.
      Load(text ? std::u16string(text) : std::u16string());
      return TRUE;
    }
    case EM_GETSEL:
      return GetSel(wParam, lParam);
    case EM_SETSEL:
      SetSel(static_cast<LPARAM>(wParam), lParam);
      return 0;
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      // A null pointer replaces the selection with nothing, deleting it. This counts as a user
      // edit, so OnChange runs.
      EditSelection(text ? std::u16string_view(text) : std::u16string_view());
      return 0;
    }
    case EM_SCROLLCARET:
      ScrollCaretIntoView();
      return 0;
    case EM_CANUNDO:
      return FDocument.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
      Undo();
      // Returns TRUE even when there was nothing to undo.
      return TRUE;
    case WM_CUT:
      Cut();
      return 0;
    case WM_COPY:
      Copy();
      return 0;
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CLEAR:
      Clear();
      return 0;
    case EM_LINESCROLL:
      // wParam counts average character widths sideways and lParam counts lines. For example, (2,
      // 3) moves the view 3 lines down and 2 character widths right, clamped by ScrollTo.
      ScrollTo(FTopLine + static_cast<int>(lParam),
               FLeftPixel + static_cast<int>(wParam) * FCharWidth);
      return TRUE;
    case EM_POSFROMCHAR: {
      const TTextPos at = FDocument.Text().PositionAt(static_cast<std::size_t>(wParam));
      // The character's top left relative to the scrolled view, packed with x in the low word and
      // y in the high word.
      return MAKELRESULT(XOf(at) - FLeftPixel, (at.Line - FTopLine) * FLineHeight);
    }
    case EM_CHARFROMPOS: {
      const TTextPos at = PositionAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // The low word holds the offset and the high word the line, each capped at 0xFFFF.
      return MAKELRESULT(std::min<std::size_t>(FDocument.Text().OffsetOf(at), 0xFFFF),
                         std::min(at.Line, 0xFFFF));
    }
    case EM_GETFIRSTVISIBLELINE:
      return FTopLine;
    case EM_GETLINECOUNT:
      return FDocument.Text().LineCount();
    default:
      break;
  }
  // Everything not handled above goes to TWindow, including keys HandleKey declined and
  // WM_SETCURSOR outside the client part.
  return TWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace palvetta
