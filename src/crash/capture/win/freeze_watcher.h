#pragma once
// The freeze watcher, "Stackward - AntiFreezeThread": it asks the main thread to answer
// through its handler window once per interval and reports a main thread that did not
// answer for about FreezeTimeout ms as an exception of type etFrozen. It waits while an
// exception is being handled, so that a main thread waiting for its own report is not
// taken for frozen.

#include <windows.h>

namespace palvetta {

inline constexpr char16_t kFreezeWatcherName[] = u"Stackward - AntiFreezeThread";
// The answer of a main thread that responds again.
inline constexpr WPARAM kFreezeAnswer = 777;

// On the main thread: registers the answer on its handler window and starts the watcher
// with the given time-out. Does nothing when one runs already.
void StartAntiFreeze(DWORD freezeTimeoutMs);
// On the main thread, at shut-down.
void StopAntiFreeze();
// Around each exception's hand-over (not on the watcher's own thread): the watcher waits
// from the first begin to the last end, and what it missed meanwhile does not count.
void MarkExceptionHandling(bool begin) noexcept;
// The processing of an exception ended: misses so far do not count.
void ResetFreezeMisses() noexcept;
// Asks the main thread to post WM_NULL 777, 777 to the window once it answers again
// (the box of a freeze closes on it). Does nothing without a watcher.
void RequestFreezeAnswer(HWND window) noexcept;
// 0 while none runs.
DWORD FreezeWatcherThreadId() noexcept;

}  // namespace palvetta
