#pragma once
// The exception box as the rest of the reporter reaches it: its window class, the
// messages it answers, and how to find it. The box itself is the dialog's; the exception
// object's actions address it from any thread.

#include <windows.h>

namespace palvetta {

inline constexpr wchar_t kExceptionBoxClass[] = L"StackwardWndClass";

// Posted by the report's change callback with the two parameters below: the report
// changed.
inline constexpr UINT kBoxReportChanged = WM_USER + 777;
inline constexpr WPARAM kBoxReportChangedW = 1357;
inline constexpr LPARAM kBoxReportChangedL = 2468;
// Show the report (as the Details button does).
inline constexpr UINT kBoxShowDetails = WM_USER + 778;
// Close the box.
inline constexpr UINT kBoxClose = WM_USER + 779;
// WM_NULL with both parameters 777: a frozen main thread answers again; the box closes.
inline constexpr WPARAM kFreezeEndedParam = 777;

// The first top-level window of this process of the box's class; nullptr when none.
HWND FindExceptionBoxWnd();

}  // namespace palvetta
