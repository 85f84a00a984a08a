// The application-only screenshot on the display: the bounding rectangle of this
// process's windows, what another process's window covers left white, the whole
// rectangle when everything is covered, and no screenshot without a window.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "crash/screenshot/win/screen_capture.h"
#include "crash/screenshot/win/wz_bitmap.h"

namespace palvetta {
namespace {

// The fills are compared as exact COLORREF values, so these colours must differ from each other
// and from white, which marks the uncovered gap.
constexpr COLORREF kGreen = RGB(20, 180, 60);
constexpr COLORREF kBlue = RGB(30, 40, 200);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Messages are pumped for the given time so that windows of this thread are painted before a
// capture. Subtracting unsigned tick counts still gives the elapsed time when the counter wraps.
void Settle(DWORD milliseconds = 300) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
}

// A plain window of this process filled with one colour.
class TOwnWindow {
 public:
  // `RegisterClassW` fails for every window after the first because the class name is already
  // taken. `CreateWindowExW` then uses the class that is already registered.
  TOwnWindow(RECT rect, COLORREF color) : FBrush(CreateSolidBrush(color)) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"ScreenshotTestWindow";
    RegisterClassW(&cls);
    FWindow = CreateWindowExW(0, cls.lpszClassName, L"", WS_POPUP, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, nullptr, nullptr, cls.hInstance, nullptr);
    SetClassLongPtrW(FWindow, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(FBrush));
    // The window is shown without activating it, so it does not take the focus from other windows.
    ShowWindow(FWindow, SW_SHOWNOACTIVATE);
    UpdateWindow(FWindow);
    // The window must be painted before a test captures the screen.
    Settle();
  }
  // The window is destroyed before the brush it painted with is deleted.
  ~TOwnWindow() {
    DestroyWindow(FWindow);
    DeleteObject(FBrush);
  }
  HWND Get() const { return FWindow; }

 private:
  HBRUSH FBrush;
  HWND FWindow = nullptr;
};

// A topmost window of another process (screenshot_probe.exe) over the rectangle.
class TOtherProcessWindow {
 public:
  // The probe is started from the test's own folder with `window X Y W H RRGGBB`. Six hex digits
  // and the terminator fit the eight characters of `colorText`.
  TOtherProcessWindow(RECT rect, COLORREF color) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring probe = (std::filesystem::path(self).parent_path() / L"screenshot_probe.exe").wstring();
    wchar_t colorText[8];
    swprintf(colorText, 8, L"%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    std::wstring commandLine = L"\"" + probe + L"\" window " + std::to_wstring(rect.left) + L" " +
                               std::to_wstring(rect.top) + L" " + std::to_wstring(rect.right - rect.left) + L" " +
                               std::to_wstring(rect.bottom - rect.top) + L" " + colorText;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // A Wine prefix busy with other tests' processes now and then refuses a start.
    for (int attempt = 0; attempt < 5 && !FProcess.hProcess; ++attempt) {
      if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &FProcess))
        break;
      FProcess = {};
      FStartError = GetLastError();
      Sleep(200);
    }
    // Without a process there is no window to find, so `Shown()` stays false.
    if (!FProcess.hProcess) return;
    // The probe's window is found by the class name the probe registers. Polling at 20 ms
    // intervals, 500 times, waits up to about ten seconds for it to become visible.
    for (int attempt = 0; attempt < 500 && !FWindow; ++attempt) {
      Sleep(20);
      const HWND window = FindWindowW(L"ScreenshotProbeWindow", nullptr);
      if (window && IsWindowVisible(window)) FWindow = window;
    }
    // Both processes get time to paint before the test captures.
    Settle(500);
  }
  // `WM_CLOSE` ends the probe's message loop. If it has not exited within ten seconds, it is
  // killed so the test cannot hang. `Settle` then lets the uncovered area repaint.
  ~TOtherProcessWindow() {
    if (FWindow) PostMessageW(FWindow, WM_CLOSE, 0, 0);
    if (FProcess.hProcess) {
      if (WaitForSingleObject(FProcess.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(FProcess.hProcess, 1);
      CloseHandle(FProcess.hProcess);
      CloseHandle(FProcess.hThread);
    }
    Settle();
  }
  bool Shown() const { return FWindow != nullptr; }
  // Why the probe did not start, when it did not.
  DWORD StartError() const { return FProcess.hProcess ? 0 : FStartError; }

 private:
  PROCESS_INFORMATION FProcess{};
  DWORD FStartError = 0;
  HWND FWindow = nullptr;
};

// The bitmap is read as a `TIWzBitmap`, whose pixel view gives each channel by its index.
COLORREF PixelAt(const IWzBitmap& bitmap, int x, int y) {
  const uint8_t* pixel = static_cast<const TIWzBitmap&>(bitmap).Pixels().Pixel(x, y);
  return RGB(pixel[TPixelView::kRed], pixel[TPixelView::kGreen], pixel[TPixelView::kBlue]);
}

// How many pixels of the rectangle (in the bitmap) are not of the colour.
int OtherPixels(const IWzBitmap& bitmap, RECT rect, COLORREF color) {
  // Rectangles are half-open and in bitmap coordinates: `{0, 0, 300, 200}` covers x 0..299 and y
  // 0..199.
  int other = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) other += PixelAt(bitmap, x, y) != color;
  return other;
}

// The windows span (100,100)-(400,300) and (500,400)-(550,450). Their bounding rectangle
// (100,100)-(550,450) gives 450×350, with the windows at (0,0)-(300,200) and (400,300)-(450,350)
// in the bitmap.
TEST(AppOnlyCapture, TheBoundingRectangleOfTheWindowsWithTheGapWhite) {
  const TOwnWindow first({100, 100, 400, 300}, kGreen);
  const TOwnWindow second({500, 400, 550, 450}, kGreen);
  const std::shared_ptr<IWzBitmap> shot = CaptureScreenShot(true);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->GetWidth(), 450);
  ASSERT_EQ(shot->GetHeight(), 350);
  EXPECT_EQ(OtherPixels(*shot, {0, 0, 300, 200}, kGreen), 0);
  EXPECT_EQ(OtherPixels(*shot, {400, 300, 450, 350}, kGreen), 0);
  EXPECT_EQ(OtherPixels(*shot, {300, 0, 450, 300}, kWhite), 0) << "between the windows";
  EXPECT_EQ(OtherPixels(*shot, {0, 200, 400, 350}, kWhite), 0);
}

// The cover spans x 250..450, hiding screen x 250..400 of the own window, which is bitmap x
// 150..300. The size remains the own window's 300×200.
TEST(AppOnlyCapture, WhatAnotherProcessCoversIsLeftWhite) {
  const TOwnWindow own({100, 100, 400, 300}, kGreen);
  const TOtherProcessWindow cover({250, 50, 450, 350}, kBlue);
  ASSERT_TRUE(cover.Shown()) << "start error " << cover.StartError();
  const std::shared_ptr<IWzBitmap> shot = CaptureScreenShot(true);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->GetWidth(), 300);
  ASSERT_EQ(shot->GetHeight(), 200);
  EXPECT_EQ(OtherPixels(*shot, {0, 0, 150, 200}, kGreen), 0);
  EXPECT_EQ(OtherPixels(*shot, {150, 0, 300, 200}, kWhite), 0) << "the covered part";
  // The whole screen shows the cover where it lies; a window of another test on the shared
  // display may lie over the spot for a moment, so a difference fails only when every
  // photograph shows one.
  COLORREF covered = 0, uncovered = 0;
  // Screen point (300,200) lies under both windows, so the topmost cover should show blue there.
  // Point (200,200) lies only in the own window, so it should be green.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::shared_ptr<IWzBitmap> screen = CaptureScreenShot(false);
    ASSERT_TRUE(screen);
    covered = PixelAt(*screen, 300, 200);
    uncovered = PixelAt(*screen, 200, 200);
    if (covered == kBlue && uncovered == kGreen) break;
    Sleep(300);
  }
  EXPECT_EQ(covered, kBlue);
  EXPECT_EQ(uncovered, kGreen);
}

// The cover, (80,80)-(420,320), encloses the whole own window. The capture still spans the own
// window's 300×200 but holds what the screen shows there.
TEST(AppOnlyCapture, AllCoveredTakesTheRectangleWhole) {
  const TOwnWindow own({100, 100, 400, 300}, kGreen);
  const TOtherProcessWindow cover({80, 80, 420, 320}, kBlue);
  ASSERT_TRUE(cover.Shown()) << "start error " << cover.StartError();
  const std::shared_ptr<IWzBitmap> shot = CaptureScreenShot(true);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->GetWidth(), 300);
  ASSERT_EQ(shot->GetHeight(), 200);
  EXPECT_EQ(OtherPixels(*shot, {0, 0, 300, 200}, kBlue), 0) << "what the screen shows there";
}

// With no window visible, an application-only `TakeScreenShot` returns nothing and clears the
// switch. A whole-screen capture returns a shot and leaves the switch on. A switch that is already
// off gives nothing.
TEST(AppOnlyCapture, NoWindowNoScreenshotAndTheSwitchGoesOff) {
  {
    const TOwnWindow own({100, 100, 400, 300}, kGreen);
    ShowWindow(own.Get(), SW_MINIMIZE);
    Settle();
    EXPECT_FALSE(CaptureScreenShot(true)) << "a minimised window does not count";
  }
  EXPECT_FALSE(CaptureScreenShot(true));
  bool createScreenShot = true;
  EXPECT_FALSE(TakeScreenShot(createScreenShot, true));
  EXPECT_FALSE(createScreenShot);
  createScreenShot = true;
  EXPECT_TRUE(TakeScreenShot(createScreenShot, false)) << "the whole screen is there";
  EXPECT_TRUE(createScreenShot);
  bool off = false;
  EXPECT_FALSE(TakeScreenShot(off, false)) << "no capture while the switch is off";
}

}  // namespace
}  // namespace palvetta
