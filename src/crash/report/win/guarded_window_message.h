#pragma once
// The window procedure of a reporter window whose object sits in the window's user data:
// the window runs while an exception is being handled, so a fault of its own ends the
// message, not the report.

#include <windows.h>

#include "crash/report/win/step_guard.h"

namespace palvetta {

template <class TWindow>
LRESULT GuardedWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT (TWindow::*handle)(UINT, WPARAM, LPARAM)) noexcept {
  auto* object = reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!object) return DefWindowProcW(window, message, wParam, lParam);
  LRESULT result = 0;
  RunGuarded([&] { result = (object->*handle)(message, wParam, lParam); });
  return result;
}

}  // namespace palvetta
