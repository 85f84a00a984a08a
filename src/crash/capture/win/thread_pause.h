#pragma once
// Pausing the program's other threads while an exception is handled, so that they do not
// change what the report shows or run into the same fault again. The pause is
// cooperative: a thread stops at its next message retrieval (message_loop_hooks.h), so a
// thread without a message loop never stops. Only the main thread and the threads the
// program made (their creator lies in a module that carries the reporter's symbol map)
// pause; the reporter's own thread never does.

#include <windows.h>

namespace palvetta {

// pause: lists the threads to pause (sparing the caller, the main thread's hold aside,
// and spareThreadId) and holds them; else lets them all go. Either way the main thread
// is woken so that it passes its check. The first call installs the message-loop hooks.
void PauseOtherThreads(bool pause, DWORD spareThreadId);
// The check each message retrieval passes: waits while the calling thread is held. Keeps
// the last error as it was.
void PauseMeEventually() noexcept;
// Lets a held main thread go; whether it was held.
bool ReleaseMainThread() noexcept;
// Holds the main thread again and wakes it into the wait.
void HoldMainThread() noexcept;
// At shut-down: lets every thread go and removes the hooks.
void EndThreadPausing();

}  // namespace palvetta
