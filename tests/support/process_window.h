#pragma once
// The windows a user sees when another program runs: its first visible top-level window
// that no other window owns, or its visible top-level window of a given class; and
// whether a window still answers.

#include <windows.h>

namespace palvetta {

// nullptr while the process shows no such window.
HWND FirstVisibleWindow(DWORD processId);

// nullptr while the process shows no top-level window of the class.
HWND VisibleWindowOfClass(DWORD processId, const wchar_t* className);

// Whether the window's thread takes a message within 30 seconds.
bool WindowAnswers(HWND window);

}  // namespace palvetta
