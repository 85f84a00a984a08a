#pragma once
// Thread bookkeeping for the report's thread list: CreateThread is redirected in the
// import tables of every loaded module, so each new thread is registered with the thread
// that made it and the code that asked for it (past the run time's thread-start routines
// when it asked through std::thread or _beginthreadex), and starts in a trampoline that
// removes its entry when its routine returns. QueueUserWorkItem is redirected the same
// way: a work item runs through a trampoline of its own. A TLS callback of the program
// removes the entry of every thread that ends otherwise (ExitThread, a crash let go on).

namespace palvetta {

// false when CreateThread could not be found; modules loaded later keep the system's.
bool InstallThreadHooks();
void RemoveThreadHooks();

}  // namespace palvetta
