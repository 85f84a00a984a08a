/*
 * Takes a window's topmost state away for the life of a TTopmostPause. The state comes back when
 * the pause is destroyed, or later through a window property that AnswerTopmostPause removes at
 * the window's next activation.
 */
#include "crash/delivery/win/topmost_pause.h"

namespace palvetta {

namespace {
// Only the z-order changes: position, size and activation stay as they are.
constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
// Marks a window that gets its topmost state back on its next activation.
constexpr wchar_t kTopmostOnActivation[] = L"Palvetta.TopmostOnActivation";
}  // namespace

TTopmostPause::~TTopmostPause() {
  if (FWindow == nullptr || !IsWindow(FWindow)) return;
  if (FUntilActivated) {
    // The value must be non-null, because RemovePropW answers the stored value and
    // AnswerTopmostPause tests that answer.
    SetPropW(FWindow, kTopmostOnActivation, reinterpret_cast<HANDLE>(1));
  } else {
    // Asynchronous, so this thread posts the change and never waits on the window's thread.
    SetWindowPos(FWindow, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace | SWP_ASYNCWINDOWPOS);
  }
}

void TTopmostPause::Pause(HWND window) noexcept {
  if (FWindow != nullptr || window == nullptr || (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) return;
  FWindow = window;
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace);
}

void AnswerTopmostPause(HWND window, UINT message, WPARAM wParam) noexcept {
  const bool activated = message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE;
  // Removing the mark both tests it and clears it, so only the first activation restores topmost.
  // On WM_NCDESTROY the mark is only dropped.
  if ((!activated && message != WM_NCDESTROY) || !RemovePropW(window, kTopmostOnActivation)) return;
  if (activated) SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
}

}  // namespace palvetta
