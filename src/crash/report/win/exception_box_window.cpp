/*
 * Finds the exception box by enumerating top-level windows, taking the first of this process whose
 * class name equals kExceptionBoxClass.
 */
#include "crash/report/win/exception_box_window.h"

namespace palvetta {
namespace {

BOOL CALLBACK TakeBoxWindow(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return TRUE;
  wchar_t className[64] = {};
  if (GetClassNameW(window, className, 64) == 0 || lstrcmpW(className, kExceptionBoxClass) != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  // FALSE stops EnumWindows at this first match.
  return FALSE;
}

}  // namespace

HWND FindExceptionBoxWnd() {
  HWND found = nullptr;
  EnumWindows(&TakeBoxWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace palvetta
