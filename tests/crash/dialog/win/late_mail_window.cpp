// Stands in for a mail program that a mail link starts: like a real one it shows its
// compose window only a while after it started, here a second. Its arguments are the
// window's left, top, width and height on the screen. It ends when its window is closed,
// or after a minute.
#include <windows.h>

#include <cwchar>

namespace {

constexpr wchar_t kClass[] = L"PalvettaLateMailWindow";
constexpr DWORD kStartupMs = 1000;
constexpr UINT kMostMs = 60000;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY || (message == WM_TIMER && wParam == 1)) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return 2;
  Sleep(kStartupMs);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClass;
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(0, kClass, L"New message", WS_OVERLAPPEDWINDOW, _wtoi(argv[1]), _wtoi(argv[2]),
                                     _wtoi(argv[3]), _wtoi(argv[4]), nullptr, nullptr, windowClass.hInstance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOW);
  SetTimer(window, 1, kMostMs, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
