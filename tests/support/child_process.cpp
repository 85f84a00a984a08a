/*
 * Starts a command line in a folder, retrying as StartWithRetries does, then waits up to the time
 * limit; a child still running then is killed and reported as timed out.
 */
#include "support/child_process.h"

#include "support/batch_runner.h"

namespace palvetta::e2e {

TChildExit RunChildProcess(const std::wstring& commandLine, const std::filesystem::path& folder, DWORD timeoutMs) {
  TChildExit result;
  PROCESS_INFORMATION child{};
  result.Started = StartWithRetries([&] {
    std::wstring line = commandLine;  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    return CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.wstring().c_str(),
                          &startup, &child) != FALSE;
  });
  if (!result.Started) {
    // Read right after the last try, so it holds that try's error.
    result.StartError = GetLastError();
    return result;
  }
  if (WaitForSingleObject(child.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(child.hProcess, &result.ExitCode);
  } else {
    result.TimedOut = true;
    // The child is killed with exit code 99 and given up to five seconds to end before its handles
    // close.
    TerminateProcess(child.hProcess, 99);
    WaitForSingleObject(child.hProcess, 5000);
  }
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return result;
}

}  // namespace palvetta::e2e
