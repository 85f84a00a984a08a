#pragma once
// Runs a program to its end from the Windows side and takes its exit code there: after a
// crash Wine's Unix exit status cannot be trusted, GetExitCodeProcess can.

#include <windows.h>

#include <filesystem>
#include <string>

namespace palvetta::e2e {

struct TChildExit {
  bool Started = false;
  bool TimedOut = false;  // ended by force after the time limit
  DWORD ExitCode = 0;     // meaningful when started and not timed out
  DWORD StartError = 0;   // GetLastError of the last start that failed
};

// Starts the command line in the folder (Wine's occasional failure to start a process is
// retried) and waits at most timeoutMs for it to end.
TChildExit RunChildProcess(const std::wstring& commandLine, const std::filesystem::path& folder, DWORD timeoutMs);

}  // namespace palvetta::e2e
