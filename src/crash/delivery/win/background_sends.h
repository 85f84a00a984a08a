#pragma once
// The sends still running on threads of their own. A user who lets the program go on
// after a crash and then closes it must not lose the mail being sent, so the program's
// end waits for them, for a bounded time: a send's report is saved before, and a network
// that holds a send must not hold the program.

#include <windows.h>

namespace palvetta {

// Keeps a duplicate of the send thread's handle until the thread has ended.
void NoteBackgroundSend(HANDLE thread) noexcept;

// How long the end waits for the sends, all together; tests shorten it.
inline constexpr DWORD kBackgroundSendWaitMs = 15000;
void SetBackgroundSendWait(DWORD milliseconds) noexcept;
DWORD BackgroundSendWaitMs() noexcept;

// Waits until every noted send has ended, at most that time; window messages of the
// calling thread are dispatched meanwhile, so a send that asks this thread's windows
// something still gets its answer. False when a send was still running.
bool WaitForBackgroundSends() noexcept;

}  // namespace palvetta
