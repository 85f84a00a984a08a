#pragma once
// A restarted instance must not run beside the crashed one it replaces: it waits for its
// predecessor to end (which the predecessor arranged through the restart mapping) and
// takes over its exception times. The wait is bounded: a predecessor that hangs on its
// way out (a crashed process may hold the loader or heap lock) does not keep the new
// instance from starting.

#include <windows.h>

namespace palvetta {

inline constexpr DWORD kOldInstanceWaitMs = 30000;

// true when this process is a restart (the mapping was there).
bool AwaitOldInstance(DWORD timeoutMs = kOldInstanceWaitMs);

}  // namespace palvetta
