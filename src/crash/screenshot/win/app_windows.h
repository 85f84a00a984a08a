#pragma once
// Where the program's own windows are on the screen, and which parts of them other
// windows leave visible: the area an application-only screenshot takes.

#include <windows.h>

#include "base/win/window_handles.h"

namespace palvetta {

struct TAppArea {
  RECT Bounds{};              // the windows' bounding rectangle, relative to the area, clipped to it
  TScopedGdiObject<HRGN> Visible;  // relative to Bounds' top left; null when nothing is visible
};

// The process's visible, not minimised, not empty top-level windows within the area
// (screen coordinates); false when there is none. Visible joins each window's rectangle
// less those of the visible, not minimised windows above it in the Z order, whatever
// process they belong to.
bool FindAppArea(const RECT& area, TAppArea& found) noexcept;

}  // namespace palvetta
