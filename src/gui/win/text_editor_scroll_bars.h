#pragma once
// The text editor's scroll bars, drawn by the editor inside its client area in the same
// paint as its text, flat in the system's colours. Scroll bars in the window's frame are
// drawn apart from the client area and through the visual theme, which on some systems
// costs more on every paint than the text does.
//
// They behave as the system's bars: a bar as wide as the system's, the corner box where both
// meet, arrows and track that repeat while held down, a thumb dragged with the mouse captured
// that goes back where it was when the pointer strays far from the bar, and a bar with
// nothing to scroll shown disabled and inert.

#include <windows.h>

#include <functional>

#include "gui/scroll_bar_geometry.h"

namespace palvetta {

class TWindow;

class TEditorScrollBars {
 public:
  // A request as a system bar sends it: the bar (SB_VERT or SB_HORZ), the code (SB_LINEUP,
  // SB_PAGEDOWN, SB_THUMBTRACK, ...) and, for a thumb moved, the position it stands for.
  using TScrollHandler = std::function<void(int bar, WORD request, int position)>;
  // The timer, on the owner window, that repeats a held arrow or track.
  static constexpr UINT_PTR kRepeatTimer = 0x5CB;

  TEditorScrollBars(const TWindow& owner, TScrollHandler onScroll);

  // The bars along the right and bottom edges of the client area.
  void Place(const RECT& client);
  // The client area less the bars.
  const RECT& TextArea() const { return FTextArea; }
  void SetRange(int bar, int max, int page, int position);
  const TScrollBarGeometry& Geometry(int bar) const { return Of(bar).Geometry; }
  const RECT& Bounds(int bar) const { return Of(bar).Bounds; }
  // Whether the point is on a bar or the corner box.
  bool Contains(POINT at) const;

  void Paint(HDC dc) const;

  // A press on the bars is theirs (true), also on a disabled bar or the corner, and they
  // follow the mouse until the button goes up.
  bool ButtonDown(POINT at);
  bool Tracking() const { return FPressed != TScrollBarPart::sbpNone; }
  void MouseMove(POINT at);
  void ButtonUp();
  void Repeat();
  // Another window took the mouse: the press ends where it is.
  void CaptureLost();

 private:
  struct TBar {
    TScrollBarGeometry Geometry;
    RECT Bounds = {};
    bool Vertical = false;
  };

  TBar& Of(int bar) { return bar == SB_VERT ? FVertical : FHorizontal; }
  const TBar& Of(int bar) const { return bar == SB_VERT ? FVertical : FHorizontal; }
  static int Along(const TBar& bar, POINT at);
  static int Across(const TBar& bar, POINT at);
  void PaintBar(HDC dc, const TBar& bar) const;
  // Sends the request of the pressed arrow or track part.
  void Step();
  void EndPress();
  void Invalidate(const TBar& bar) const;
  HWND Window() const;

  const TWindow& FOwner;
  TScrollHandler FOnScroll;
  TBar FVertical;
  TBar FHorizontal;
  RECT FCorner = {};
  RECT FTextArea = {};
  int FPressedBar = SB_VERT;
  TScrollBarPart FPressed = TScrollBarPart::sbpNone;
  bool FPressedUnderMouse = false;
  int FGrab = 0;           // the pointer's offset in the thumb when the drag began
  int FDragStart = 0;      // the position when the drag began
};

}  // namespace palvetta
