#pragma once
// Ending the process after an exception: closing it, or starting it anew and ending this
// instance. Both come after the exception's pending work (the caller's part).

#include <windows.h>

#include <string>

namespace palvetta {

inline constexpr UINT kCloseExitCode = 1;
inline constexpr UINT kRestartExitCode = 2;

// Ends the process at once with exit code 1: no destructor runs and nothing is flushed,
// since the crashed program's state cannot be trusted.
[[noreturn]] void TerminateWithExitCode() noexcept;

// Starts the program again with commandLine (empty: this process's own command line,
// unchanged) in this process's current folder, and ends this instance with exit code 2:
// at once (TerminateProcess) or by ExitProcess, which still lets the libraries detach but
// runs no static destructor while other threads may hold their locks. The new instance
// starts suspended and is resumed only once the restart mapping tells it whom to wait for
// and the exception times so far. When it cannot be started, this instance ends with exit
// code 1 instead: a restart that did not happen is not reported as one.
[[noreturn]] void RestartProcess(const std::wstring& commandLine, bool endAtOnce) noexcept;

// The restart's first half: the new instance started and told about this one; false when
// it could not be started. Exposed for the tests.
bool StartNewInstance(const std::wstring& commandLine) noexcept;

}  // namespace palvetta
