#pragma once
// The sends still running on threads of their own. A user who lets the program go on
// after a crash and then closes it must not lose the mail being sent, so the program's
// end waits for them.

#include <windows.h>

namespace palvetta {

// Keeps a duplicate of the send thread's handle until the thread has ended.
void NoteBackgroundSend(HANDLE thread) noexcept;

// Waits, without limit, until every noted send has ended; window messages of the calling
// thread are dispatched meanwhile, so a send that asks this thread's windows something
// still gets its answer.
void WaitForBackgroundSends() noexcept;

}  // namespace palvetta
