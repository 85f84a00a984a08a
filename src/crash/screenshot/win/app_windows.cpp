/*
 * Finds the process's own top-level windows by enumerating every top-level window topmost first.
 * It then clips their bounding rectangle to the area and builds a region of the parts no higher
 * window covers. Each window is clipped by the list entries before it, so the result depends on
 * that enumeration order.
 */
#include "crash/screenshot/win/app_windows.h"

#include <new>
#include <vector>

namespace palvetta {

namespace {

struct TTopWindow {
  RECT Rect;
  bool Own;
};

// Every visible, not minimised top-level window, topmost first.
BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
  if (!IsWindowVisible(window) || IsIconic(window)) return TRUE;
  RECT rect;
  if (!GetWindowRect(window, &rect)) return TRUE;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  try {
    // Windows of other processes are kept too, because they can cover one of the program's own.
    reinterpret_cast<std::vector<TTopWindow>*>(list)->push_back({rect, processId == GetCurrentProcessId()});
  } catch (const std::bad_alloc&) {
    // Returning FALSE stops the enumeration, so EnumWindows fails and FindAppArea reports no area.
    return FALSE;
  }
  return TRUE;
}

RECT Shifted(RECT rect, int dx, int dy) {
  OffsetRect(&rect, dx, dy);
  return rect;
}

}  // namespace

bool FindAppArea(const RECT& area, TAppArea& found) noexcept {
  std::vector<TTopWindow> windows;
  if (!EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows))) return false;
  RECT bounds{};
  bool any = false;
  for (const TTopWindow& window : windows) {
    if (!window.Own || IsRectEmpty(&window.Rect)) continue;
    UnionRect(&bounds, &bounds, &window.Rect);
    any = true;
  }
  if (!any) return false;
  IntersectRect(&bounds, &bounds, &area);
  found.Bounds = Shifted(bounds, -area.left, -area.top);

  // Relative to the bounding rectangle's top left from here on.
  TScopedGdiObject<HRGN> visible(CreateRectRgn(0, 0, 0, 0));
  TScopedGdiObject<HRGN> part(CreateRectRgn(0, 0, 0, 0));
  TScopedGdiObject<HRGN> cover(CreateRectRgn(0, 0, 0, 0));
  // Without the regions the bounds alone still count as a result, and Visible stays null.
  if (!visible || !part || !cover) return true;
  for (size_t i = 0; i < windows.size(); ++i) {
    if (!windows[i].Own || IsRectEmpty(&windows[i].Rect)) continue;
    const RECT own = Shifted(windows[i].Rect, -bounds.left, -bounds.top);
    SetRectRgn(part.Get(), own.left, own.top, own.right, own.bottom);
    for (size_t above = 0; above < i; ++above) {
      const RECT other = Shifted(windows[above].Rect, -bounds.left, -bounds.top);
      SetRectRgn(cover.Get(), other.left, other.top, other.right, other.bottom);
      CombineRgn(part.Get(), part.Get(), cover.Get(), RGN_DIFF);
    }
    CombineRgn(visible.Get(), visible.Get(), part.Get(), RGN_OR);
  }
  RECT box;
  // An empty region, as when other windows cover every own window, leaves Visible null, so the
  // capture takes the whole rectangle.
  if (GetRgnBox(visible.Get(), &box) != NULLREGION) found.Visible = std::move(visible);
  return true;
}

}  // namespace palvetta
