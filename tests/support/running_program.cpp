/*
 * Starts a program in its own folder through e2e::StartWithRetries and keeps its process handle
 * and id. The destructor ends the program by force if it still runs. WaitFor polls a condition
 * against a steady clock.
 */
#include "support/running_program.h"

#include <string>
#include <thread>

#include "support/batch_runner.h"

namespace palvetta {

TRunningProgram::TRunningProgram(const std::filesystem::path& program) {
  // The path is quoted so that spaces in it stay part of the program's name.
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  const std::wstring folder = program.parent_path().wstring();
  if (!e2e::StartWithRetries([&] {
        return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                              &startup, &started) != 0;
      })) {
    FError = GetLastError();
    return;
  }
  CloseHandle(started.hThread);
  FProcess.Reset(started.hProcess);
  FId = started.dwProcessId;
}

TRunningProgram::~TRunningProgram() {
  if (FProcess && Running()) {
    // Exit code 99 marks a forced end. The wait of up to 10 s lets the process finish ending
    // before the handle goes.
    TerminateProcess(FProcess.Get(), 99);
    WaitForSingleObject(FProcess.Get(), 10000);
  }
}

bool TRunningProgram::Running() const { return FProcess && WaitForSingleObject(FProcess.Get(), 0) == WAIT_TIMEOUT; }

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The condition is tested before the deadline, so one that holds at the deadline still counts,
    // and a zero limit tests it once.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace palvetta
