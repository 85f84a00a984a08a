/*
 * Captures the virtual screen, or a loaded bitmap file, into a new bitmap. CaptureScreenShot and
 * LoadBitmapFile each set up a source device context and pass it to CaptureArea. CaptureArea may
 * narrow the area to the program's windows, whitens what lies outside their visible region, copies
 * the pixels and draws the cursor. The DPI guard must live across the whole capture so that
 * metrics and coordinates are physical pixels.
 */
#include "crash/screenshot/win/screen_capture.h"

#include <new>
#include <string>

#include "crash/screenshot/win/app_windows.h"
#include "system/win/system_info.h"

namespace palvetta {

namespace {

// The thread at per-monitor DPI awareness while it lives, so that positions and sizes
// are the screen's own pixels; nothing where the system lacks the switch.
class TPerMonitorDpi {
 public:
  TPerMonitorDpi() noexcept {
    // The function is looked up at run time, so the code also runs where user32 lacks it.
    if (const HMODULE user32 = GetModuleHandleW(L"user32.dll"))
      FSet = reinterpret_cast<TSetContext>(
          reinterpret_cast<void*>(GetProcAddress(user32, "SetThreadDpiAwarenessContext")));
    if (FSet) FPrevious = FSet(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  ~TPerMonitorDpi() {
    // A null previous context means the switch failed, so there is nothing to restore.
    if (FSet && FPrevious) FSet(FPrevious);
  }
  TPerMonitorDpi(const TPerMonitorDpi&) = delete;
  TPerMonitorDpi& operator=(const TPerMonitorDpi&) = delete;

 private:
  using TSetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  TSetContext FSet = nullptr;
  DPI_AWARENESS_CONTEXT FPrevious = nullptr;
};

// Copies the area of the source (device coordinates) into a new image. With appOnly only
// the program's windows in it (app_windows.h); with the cursor, the mouse cursor drawn in
// where it is on the screen.
std::shared_ptr<TIWzBitmap> CaptureArea(HDC source, RECT area, bool appOnly, bool withCursor) noexcept {
  TAppArea app;
  if (appOnly) {
    if (!FindAppArea(area, app)) return nullptr;
    // The bounds are relative to the area, so they are shifted back into the source's coordinates.
    area = {area.left + app.Bounds.left, area.top + app.Bounds.top, area.left + app.Bounds.right,
            area.top + app.Bounds.bottom};
  }
  std::shared_ptr<TIWzBitmap> image = TIWzBitmap::Create(area.right - area.left, area.bottom - area.top);
  if (!image) return nullptr;
  const HDC dc = image->DC();
  const int width = image->GetWidth(), height = image->GetHeight();
  if (app.Visible) {
    // Whitening before clipping leaves every pixel outside the visible region white, since BitBlt
    // then writes only inside the clip.
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    SelectClipRgn(dc, app.Visible.Get());
  }
  const bool copied = BitBlt(dc, 0, 0, width, height, source, area.left, area.top, SRCCOPY);
  SelectClipRgn(dc, nullptr);
  if (!copied) return nullptr;
  if (withCursor) {
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    if (GetCursorInfo(&cursor)) DrawCursor(dc, {area.left, area.top}, cursor);
  }
  return image;
}

}  // namespace

bool DrawCursor(HDC dc, POINT origin, const CURSORINFO& cursor) noexcept {
  if (!(cursor.flags & CURSOR_SHOWING) || !cursor.hCursor) return false;
  ICONINFO info{};
  if (!GetIconInfo(cursor.hCursor, &info)) return false;
  // GetIconInfo hands out copies of the cursor's bitmaps.
  const TScopedBitmap mask(info.hbmMask), color(info.hbmColor);
  // ptScreenPos is where the hotspot sits, so the hotspot offset is subtracted. A width and height
  // of 0 without DI_DEFAULTSIZE draw the cursor at its own size.
  return DrawIconEx(dc, cursor.ptScreenPos.x - static_cast<int>(info.xHotspot) - origin.x,
                    cursor.ptScreenPos.y - static_cast<int>(info.yHotspot) - origin.y, cursor.hCursor, 0, 0, 0,
                    nullptr, DI_NORMAL);
}

std::shared_ptr<IWzBitmap> CaptureScreenShot(bool appOnly) noexcept {
  const TPerMonitorDpi dpi;
  const TScopedDC display(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
  if (!display) return nullptr;
  RECT area;
  if (GetSystemMetrics(SM_CMONITORS) < 1) {
    area = {0, 0, GetDeviceCaps(display.Get(), HORZRES), GetDeviceCaps(display.Get(), VERTRES)};
  } else {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The virtual screen can start at negative coordinates when a monitor lies left of or above
    // the primary one.
    area = {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  return CaptureArea(display.Get(), area, appOnly, true);
}

std::shared_ptr<IWzBitmap> TakeScreenShot(bool& createScreenShot, bool appOnly) noexcept {
  if (!createScreenShot) return nullptr;
  std::shared_ptr<IWzBitmap> shot = CaptureScreenShot(appOnly);
  if (!shot) createScreenShot = false;
  return shot;
}

std::shared_ptr<IWzBitmap> LoadBitmapFile(std::u16string_view fileName) noexcept {
  TScopedBitmap bitmap;
  try {
    const std::u16string path(fileName);
    bitmap.Reset(static_cast<HBITMAP>(
        LoadImageW(nullptr, WidePtr(path), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  BITMAP facts{};
  if (!bitmap || !GetObjectW(bitmap.Get(), sizeof facts, &facts)) return nullptr;
  const TScopedDC dc(CreateCompatibleDC(nullptr));
  if (!dc) return nullptr;
  // The bitmap stays selected into the memory DC while it is copied. Locals are destroyed in
  // reverse order, so the selection is undone before the DC and the bitmap are released.
  const TSelectObject selected(dc.Get(), bitmap.Get());
  // The height is taken as its absolute value, so a top-down bitmap gives the same area.
  return CaptureArea(dc.Get(), {0, 0, facts.bmWidth, facts.bmHeight < 0 ? -facts.bmHeight : facts.bmHeight}, false,
                     false);
}

}  // namespace palvetta
