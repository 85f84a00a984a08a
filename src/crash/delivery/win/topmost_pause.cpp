#include "crash/delivery/win/topmost_pause.h"

namespace palvetta {

namespace {
constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
}  // namespace

TTopmostPause::~TTopmostPause() {
  if (FWindow != nullptr && IsWindow(FWindow))
    SetWindowPos(FWindow, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace | SWP_ASYNCWINDOWPOS);
}

void TTopmostPause::Pause(HWND window) noexcept {
  if (FWindow != nullptr || window == nullptr || (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) return;
  FWindow = window;
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
}

}  // namespace palvetta
