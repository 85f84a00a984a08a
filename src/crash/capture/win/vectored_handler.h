#pragma once
// The reporter's first look at every exception, before any frame handler: only what
// never reaches the unhandled-exception filter is taken here. The debugger's
// thread-naming exception names the thread and execution goes on; a stack overflow is
// copied into static storage on a lean path (the overflowed stack has almost no room
// left) and handed on by a relay thread, after which the overflowed thread ends.

namespace palvetta {

// Installs the handler and starts the relay thread; false when either fails.
bool InstallVectoredHandler() noexcept;
void RemoveVectoredHandler() noexcept;

}  // namespace palvetta
