#pragma once
// The reporter's start-up cannot go on without the process's registry of thread names:
// when it cannot be had, the user is told and the process ends with exit code 1 (a
// start-up that failed must not look like a clean run).

namespace palvetta {

inline constexpr unsigned kStartupFailureExitCode = 1;

// Attaches to the registry and names the main thread "main thread"; on failure shows
// "internal error (opening global buffer)" titled "Stackward" and ends the process.
void AttachThreadNamesOrEnd();

}  // namespace palvetta
