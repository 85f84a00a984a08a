#pragma once
// The window procedure of a reporter window whose object sits in the window's user data:
// the window runs while an exception is being handled, so a fault of its own ends the
// message (answered with 0), not the report, and is reported (window_faults.h).

#include <windows.h>

#include "crash/report/win/step_guard.h"
#include "crash/report/win/window_faults.h"

namespace palvetta {

// Runs handle() under the guard; the answer is its result, 0 when it faulted.
template <class THandle>
LRESULT GuardedWindowCall(THandle&& handle) noexcept {
  LRESULT result = 0;
  EXCEPTION_RECORD record{};
  CONTEXT context{};
  TStepFault fault;
  fault.Record = &record;
  fault.Context = &context;
  const bool ran = RunGuarded(
      [&] {
        try {
          result = handle();
        } catch (...) {
          result = 0;
          ReportWindowFault({});
        }
      },
      &fault);
  if (!ran && fault.Captured) ReportWindowFault({&record, &context});
  return result;
}

template <class TWindow>
LRESULT GuardedWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT (TWindow::*handle)(UINT, WPARAM, LPARAM)) noexcept {
  auto* object = reinterpret_cast<TWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!object) return DefWindowProcW(window, message, wParam, lParam);
  return GuardedWindowCall([&] { return (object->*handle)(message, wParam, lParam); });
}

}  // namespace palvetta
