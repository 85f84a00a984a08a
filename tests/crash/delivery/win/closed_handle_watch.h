#pragma once
// Counts the calls of this program into WinHTTP with a request handle that was closed
// before (and not handed out again by WinHttpOpenRequest since), from any thread: such a
// value may already name another object. It replaces the functions in the program's
// import table, so the program's own code needs no seam.

namespace palvetta {

// True when every watched function could be replaced.
bool WatchClosedHandleUses();
int ClosedHandleUses();

}  // namespace palvetta
