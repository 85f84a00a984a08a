/*
 * Draws and runs a pair of scroll bars inside the owner's client area, which only turn pointer
 * input into scroll requests passed to the handler and never scroll anything themselves. Place
 * splits the client area into text area, bars and corner, and SetRange feeds each bar's geometry,
 * invalidating only when the look changes. Paint draws into whatever DC the caller gives it.
 * ButtonDown starts a press with the mouse captured and the bar and part recorded. Arrows and
 * tracks step at once, then again on kRepeatTimer, which the owner is expected to route to Repeat;
 * the thumb reports SB_THUMBTRACK from MouseMove. ButtonUp or CaptureLost ends the press.
 */
#include "gui/win/text_editor_scroll_bars.h"

#include <algorithm>
#include <utility>

#include "gui/win/window.h"

namespace palvetta {
namespace {

using enum TScrollBarPart;

// A held arrow or track repeats as a held key does: after the system's key-repeat delay, at
// its key-repeat rate.
UINT FirstRepeatMs() {
  // Keeps 1, half a second, if the call leaves it unwritten. For example, a delay of 2 gives (2 +
  // 1) * 250 = 750 ms.
  int delay = 1;  // 0 to 3: a quarter of a second more each
  SystemParametersInfoW(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
  return static_cast<UINT>((std::clamp(delay, 0, 3) + 1) * 250);
}

UINT RepeatMs() {
  DWORD speed = 31;  // 0 to 31: about 2.5 to 30 repeats a second
  SystemParametersInfoW(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
  const double perSecond = 2.5 + std::min<DWORD>(speed, 31) * (27.5 / 31);
  return static_cast<UINT>(1000 / perSecond);
}

// Only arrow and track parts are stepped, so the thumb and none fall to SB_ENDSCROLL.
WORD RequestOf(TScrollBarPart part) {
  switch (part) {
    case sbpArrowBack: return SB_LINEUP;
    case sbpArrowForward: return SB_LINEDOWN;
    case sbpTrackBack: return SB_PAGEUP;
    case sbpTrackForward: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
  }
}

void Fill(HDC dc, const RECT& box, int colour) { FillRect(dc, &box, GetSysColorBrush(colour)); }

// A small solid triangle in the middle of an arrow's box, pointing along the bar.
void PaintArrowGlyph(HDC dc, const RECT& box, bool vertical, bool forward, COLORREF colour) {
  // A 17-pixel box gives size 4: a base 8 wide and a tip 4 deep, from y - 2 to y + 2 about the
  // middle.
  const int size = std::max(2, static_cast<int>(std::min(box.right - box.left, box.bottom - box.top)) / 4);
  const int x = (box.left + box.right) / 2;
  const int y = (box.top + box.bottom) / 2;
  // The tip's side and the base's side, across a half size each way of the middle.
  const int tip = forward ? size / 2 : -size / 2;
  const int base = -tip;
  POINT points[3];
  if (vertical) {
    points[0] = {x - size, y + base};
    points[1] = {x + size, y + base};
    points[2] = {x, y + tip};
  } else {
    points[0] = {x + base, y - size};
    points[1] = {x + base, y + size};
    points[2] = {x + tip, y};
  }
  // The DC brush and pen take a colour without creating a GDI object, so nothing needs deleting
  // afterwards.
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(DC_BRUSH));
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(DC_PEN));
  SetDCBrushColor(dc, colour);
  SetDCPenColor(dc, colour);
  Polygon(dc, points, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

// The box of a span along a bar.
RECT SpanBox(const RECT& bar, bool vertical, int start, int length) {
  if (vertical) return {bar.left, bar.top + start, bar.right, bar.top + start + length};
  return {bar.left + start, bar.top, bar.left + start + length, bar.bottom};
}

}  // namespace

TEditorScrollBars::TEditorScrollBars(const TWindow& owner, TScrollHandler onScroll)
    : FOwner(owner), FOnScroll(std::move(onScroll)) {
  FVertical.Vertical = true;
}

HWND TEditorScrollBars::Window() const { return FOwner.Handle(); }

void TEditorScrollBars::Place(const RECT& client) {
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  const int height = GetSystemMetrics(SM_CYHSCROLL);
  // The max keeps a client area narrower than a bar from giving a negative text area; the bar then
  // takes the whole width.
  const int right = std::max(client.left, client.right - width);
  const int bottom = std::max(client.top, client.bottom - height);
  FTextArea = {client.left, client.top, right, bottom};
  FVertical.Bounds = {right, client.top, client.right, bottom};
  FHorizontal.Bounds = {client.left, bottom, right, client.bottom};
  FCorner = {right, bottom, client.right, client.bottom};
  FVertical.Geometry.SetSize(bottom - client.top, client.right - right, (client.right - right) / 2);
  FHorizontal.Geometry.SetSize(right - client.left, client.bottom - bottom, (client.bottom - bottom) / 2);
}

void TEditorScrollBars::SetRange(int bar, int max, int page, int position) {
  TBar& target = Of(bar);
  const TScrollBarGeometry before = target.Geometry;
  target.Geometry.SetRange(max, page, position);
  // Geometry is copied before the change so that only a change in enabled state or thumb span
  // costs a repaint.
  if (target.Geometry.Enabled() != before.Enabled() || target.Geometry.Thumb() != before.Thumb())
    Invalidate(target);
}

bool TEditorScrollBars::Contains(POINT at) const {
  return PtInRect(&FVertical.Bounds, at) || PtInRect(&FHorizontal.Bounds, at) || PtInRect(&FCorner, at);
}

int TEditorScrollBars::Along(const TBar& bar, POINT at) {
  return bar.Vertical ? at.y - bar.Bounds.top : at.x - bar.Bounds.left;
}

int TEditorScrollBars::Across(const TBar& bar, POINT at) {
  return bar.Vertical ? at.x - bar.Bounds.left : at.y - bar.Bounds.top;
}

void TEditorScrollBars::Invalidate(const TBar& bar) const {
  // FALSE skips erasing, since Paint fills the bar's whole box itself. The null check covers bars
  // set up before the owner has a window.
  if (Window()) InvalidateRect(Window(), &bar.Bounds, FALSE);
}

void TEditorScrollBars::Paint(HDC dc) const {
  PaintBar(dc, FVertical);
  PaintBar(dc, FHorizontal);
  Fill(dc, FCorner, COLOR_BTNFACE);
}

void TEditorScrollBars::PaintBar(HDC dc, const TBar& bar) const {
  if (IsRectEmpty(&bar.Bounds)) return;
  const TScrollBarGeometry& geometry = bar.Geometry;
  Fill(dc, bar.Bounds, COLOR_BTNFACE);
  const bool pressedHere = Tracking() && &Of(FPressedBar) == &bar;
  const int arrow = geometry.ArrowLength();
  const COLORREF glyph = GetSysColor(geometry.Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (const bool forward : {false, true}) {
    const RECT box = SpanBox(bar.Bounds, bar.Vertical, forward ? geometry.Length() - arrow : 0, arrow);
    // The pressed arrow shades only while the pointer is still over it, as a system button does.
    if (pressedHere && FPressedUnderMouse && FPressed == (forward ? sbpArrowForward : sbpArrowBack))
      Fill(dc, box, COLOR_BTNSHADOW);
    PaintArrowGlyph(dc, box, bar.Vertical, forward, glyph);
  }
  const TScrollBarSpan thumb = geometry.Thumb();
  // A thumb of length 0 is not drawn at all, leaving a plain track.
  if (thumb.Length > 0) {
    const bool dragged = pressedHere && FPressed == sbpThumb;
    Fill(dc, SpanBox(bar.Bounds, bar.Vertical, thumb.Start, thumb.Length),
         dragged ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW);
  }
}

bool TEditorScrollBars::ButtonDown(POINT at) {
  if (!Contains(at)) return false;
  // A point in the corner box matches neither bar, so it falls to SB_HORZ and is consumed by the
  // check below.
  const int barId = PtInRect(&FVertical.Bounds, at) ? SB_VERT : SB_HORZ;
  TBar& bar = Of(barId);
  if (!PtInRect(&bar.Bounds, at)) return true;  // the corner box
  const TScrollBarPart part = bar.Geometry.PartAt(Along(bar, at));
  // A press where the geometry finds no part is still swallowed, but it starts no tracking.
  if (part == sbpNone) return true;
  FPressedBar = barId;
  FPressed = part;
  FPressedUnderMouse = true;
  SetCapture(Window());
  if (part == sbpThumb) {
    // The grab offset keeps the thumb from jumping to the pointer; the start position is where a
    // stray drag returns.
    FGrab = Along(bar, at) - bar.Geometry.Thumb().Start;
    FDragStart = bar.Geometry.Position();
  } else {
    // One step comes at once; the timer then waits the longer first delay before repeating.
    Step();
    SetTimer(Window(), kRepeatTimer, FirstRepeatMs(), nullptr);
  }
  Invalidate(bar);
  return true;
}

void TEditorScrollBars::MouseMove(POINT at) {
  if (!Tracking()) return;
  const TBar& bar = Of(FPressedBar);
  if (FPressed == sbpThumb) {
    const TScrollBarGeometry& geometry = bar.Geometry;
    // When the pointer leaves the zone KeepsDrag allows, the position snaps back to FDragStart,
    // and it comes back if the pointer returns.
    const int position = geometry.KeepsDrag(Along(bar, at), Across(bar, at))
                             ? geometry.PositionForThumbAt(Along(bar, at) - FGrab)
                             : FDragStart;
    if (FOnScroll) FOnScroll(FPressedBar, SB_THUMBTRACK, position);
    return;
  }
  // Paging stops on a track once the thumb reaches the pointer, because the part under the pointer
  // is then the thumb, not the pressed part.
  const bool under = PtInRect(&bar.Bounds, at) && bar.Geometry.PartAt(Along(bar, at)) == FPressed;
  if (under != FPressedUnderMouse) {
    FPressedUnderMouse = under;
    Invalidate(bar);
  }
}

void TEditorScrollBars::Step() {
  if (FOnScroll) FOnScroll(FPressedBar, RequestOf(FPressed), 0);
}

// The press repeats while the pointer stays on the pressed part: a track stops paging once
// the thumb reaches the pointer.
void TEditorScrollBars::Repeat() {
  if (!Tracking() || FPressed == sbpThumb) {
    KillTimer(Window(), kRepeatTimer);
    return;
  }
  POINT at = {};
  GetCursorPos(&at);
  // The timer fires without mouse messages, so the pointer is read here to update
  // FPressedUnderMouse before stepping.
  ScreenToClient(Window(), &at);
  MouseMove(at);
  if (FPressedUnderMouse) Step();
  // Re-arming replaces the first, longer delay with the repeat rate.
  SetTimer(Window(), kRepeatTimer, RepeatMs(), nullptr);
}

void TEditorScrollBars::ButtonUp() {
  if (!Tracking()) return;
  // The press ends before ReleaseCapture, whose capture-change message reaches CaptureLost;
  // EndPress then finds nothing tracking and returns at once.
  EndPress();
  ReleaseCapture();
}

void TEditorScrollBars::CaptureLost() { EndPress(); }

void TEditorScrollBars::EndPress() {
  if (!Tracking()) return;
  KillTimer(Window(), kRepeatTimer);
  FPressed = sbpNone;
  // The bar is repainted so the pressed arrow or dragged thumb loses its shading.
  Invalidate(Of(FPressedBar));
}

}  // namespace palvetta
