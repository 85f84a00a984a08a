// The screenshot tests' second program.
//   window X Y W H RRGGBB    shows a plain window of that colour, topmost, until it is
//                            closed or a minute has passed: another process's window
//   screen X Y W H RRGGBB FILE
//                            shows such a window, captures the whole screen into the BMP
//                            file, prints what a comparison needs, then waits for a line
//                            on its input before it ends
//   capture                  asks for a screenshot as a report does; prints whether it
//                            got one and the report's switch afterwards
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "crash/screenshot/win/screen_capture.h"

namespace {

using namespace palvetta;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND ShowPlainWindow(int argc, wchar_t** argv) {
  if (argc < 7) return nullptr;
  const int x = _wtoi(argv[2]), y = _wtoi(argv[3]), width = _wtoi(argv[4]), height = _wtoi(argv[5]);
  const unsigned long rgb = std::wcstoul(argv[6], nullptr, 16);
  WNDCLASSW cls{};
  cls.lpfnWndProc = Procedure;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.hbrBackground = CreateSolidBrush(RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
  cls.lpszClassName = L"ScreenshotProbeWindow";
  RegisterClassW(&cls);
  const HWND window = CreateWindowExW(WS_EX_TOPMOST, cls.lpszClassName, L"screenshot probe", WS_POPUP, x, y, width,
                                      height, nullptr, nullptr, cls.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  return window;
}

// Dispatches messages for the time given, so that every window is painted.
void Settle(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
}

int ShowWindowUntilClosed(int argc, wchar_t** argv) {
  if (!ShowPlainWindow(argc, argv)) return 2;
  SetTimer(nullptr, 0, 60000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    DispatchMessageW(&message);
  }
  return 0;
}

int CaptureScreenIntoFile(int argc, wchar_t** argv) {
  if (argc < 8 || !ShowPlainWindow(argc, argv)) return 2;
  Settle(500);
  const std::shared_ptr<IWzBitmap> shot = CaptureScreenShot(false);
  if (!shot) {
    std::printf("no screenshot\n");
    return 1;
  }
  const std::u16string file(reinterpret_cast<const char16_t*>(argv[7]));
  if (!shot->SaveBmp(file)) return 1;
  CURSORINFO cursor{};
  cursor.cbSize = sizeof cursor;
  GetCursorInfo(&cursor);
  std::printf("origin %d %d\n", GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN));
  std::printf("cursor %d %d %d\n", (cursor.flags & CURSOR_SHOWING) && cursor.hCursor ? 1 : 0,
              static_cast<int>(cursor.ptScreenPos.x), static_cast<int>(cursor.ptScreenPos.y));
  std::printf("ready\n");
  std::fflush(stdout);
  char line[16];
  std::fgets(line, sizeof line, stdin);
  return 0;
}

int CaptureAsAReport() {
  bool createScreenShot = true;
  const std::shared_ptr<IWzBitmap> shot = TakeScreenShot(createScreenShot, false);
  std::printf("screenshot %s, switch %s\n", shot ? "taken" : "none", createScreenShot ? "on" : "off");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"window") return ShowWindowUntilClosed(argc, argv);
  if (mode == L"screen") return CaptureScreenIntoFile(argc, argv);
  if (mode == L"capture") return CaptureAsAReport();
  std::fprintf(stderr, "usage: screenshot_probe window|screen|capture ...\n");
  return 2;
}
