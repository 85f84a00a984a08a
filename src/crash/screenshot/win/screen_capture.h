#pragma once
// Taking the screenshot: the whole virtual screen, or only what the program's own
// top-level windows show of themselves, with the mouse cursor drawn in; and bitmap files
// loaded back (the screenshot after the user edited it).

#include <windows.h>

#include <memory>
#include <string_view>

#include "crash/screenshot/win/wz_bitmap.h"

namespace palvetta {

// The screen as this thread sees it at per-monitor DPI awareness. With appOnly only the
// bounding rectangle of the process's visible, not minimised top-level windows, and of
// it only what no other window covers (the rest white); when other windows cover all of
// them, the rectangle whole. Null when nothing could be captured: no display, no window
// of the process with appOnly, no memory for the image.
std::shared_ptr<IWzBitmap> CaptureScreenShot(bool appOnly) noexcept;

// The screenshot of an exception as its report takes it: captured while the switch is
// on; a capture that fails switches it off, so no later step tries again.
std::shared_ptr<IWzBitmap> TakeScreenShot(bool& createScreenShot, bool appOnly) noexcept;

// A copy of a Windows bitmap file; null when it cannot be loaded.
std::shared_ptr<IWzBitmap> LoadBitmapFile(std::u16string_view fileName) noexcept;

// Draws the cursor the information describes into the device context whose top left
// corner is the screen point origin; false when it is hidden or has no handle (a
// system may report the cursor showing without one).
bool DrawCursor(HDC dc, POINT origin, const CURSORINFO& cursor) noexcept;

}  // namespace palvetta
