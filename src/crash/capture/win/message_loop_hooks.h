#pragma once
// GetMessage and PeekMessage (both character sets) redirected in the import tables of
// every loaded module, so that each thread with a message loop passes the pause check
// (thread_pause.h) whenever it takes its next message.

namespace palvetta {

// Once; false when user32's functions could not be found.
bool InstallMessageLoopHooks();
void RemoveMessageLoopHooks();

}  // namespace palvetta
