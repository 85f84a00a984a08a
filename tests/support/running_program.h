#pragma once
// A program a test starts and watches, as a user would run it: started (with the retries
// Wine sometimes needs) in its own folder, ended by force when the test leaves it
// running. And the polling such tests wait with.

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "base/win/kernel_handles.h"

namespace palvetta {

class TRunningProgram {
 public:
  explicit TRunningProgram(const std::filesystem::path& program);
  TRunningProgram(const TRunningProgram&) = delete;
  TRunningProgram& operator=(const TRunningProgram&) = delete;
  ~TRunningProgram();

  // nullptr when it could not be started (StartError tells why).
  HANDLE Handle() const { return FProcess.Get(); }
  DWORD Id() const { return FId; }
  DWORD StartError() const { return FError; }
  bool Running() const;

 private:
  TScopedKernelHandle FProcess;
  DWORD FId = 0;
  DWORD FError = 0;
};

// Polls every 50 ms until the condition holds or the time runs out; true when it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

}  // namespace palvetta
