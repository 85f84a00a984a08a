#include "crash/capture/win/restart_close.h"

#include <vector>

#include "crash/process/exception_times.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/restart_record.h"
#include "crash/process/win/shared_security.h"

namespace palvetta {
namespace {

// The new instance's handles: they stay open until this process ends, so that the
// mapping lives until the new instance has read it.
HANDLE gNewProcess = nullptr;
HANDLE gNewThread = nullptr;
HANDLE gRestartMapping = nullptr;

bool LeaveRestartRecord(const PROCESS_INFORMATION& started) {
  TSharedSecurity security;
  InitSharedSecurityAttributes(security);
  gRestartMapping = CreateFileMappingW(INVALID_HANDLE_VALUE, &security.Attributes, PAGE_READWRITE, 0,
                                       sizeof(TRestartRecord),
                                       PerProcessObjectName(kRestartMappingPrefix, started.dwProcessId).c_str());
  if (!gRestartMapping) return false;
  void* view = MapViewOfFile(gRestartMapping, FILE_MAP_WRITE, 0, 0, sizeof(TRestartRecord));
  if (!view) return false;
  TRestartRecord record{};
  record.OldProcessId = GetCurrentProcessId();
  HANDLE inNewProcess = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), gRestartMapping, started.hProcess, &inNewProcess, 0, FALSE,
                      DUPLICATE_SAME_ACCESS)) {
    record.MappingInNewProcess = reinterpret_cast<uint64_t>(inNewProcess);
  }
  record.Times = ProcessExceptionTimes();
  *static_cast<TRestartRecord*>(view) = record;
  UnmapViewOfFile(view);
  return true;
}

}  // namespace

void TerminateWithExitCode() noexcept {
  TerminateProcess(GetCurrentProcess(), kCloseExitCode);
  ExitProcess(kCloseExitCode);  // not reached; TerminateProcess of the own process does not return
}

bool StartNewInstance(const std::wstring& commandLine) noexcept {
  std::vector<wchar_t> line;
  std::vector<wchar_t> folder(MAX_PATH + 1, L'\0');
  try {
    const std::wstring& text = commandLine.empty() ? std::wstring(GetCommandLineW()) : commandLine;
    line.assign(text.begin(), text.end());
    line.push_back(L'\0');
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length > folder.size()) folder.resize(length);
  } catch (...) {
    return false;
  }
  const bool haveFolder = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()) != 0;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      haveFolder ? folder.data() : nullptr, &startup, &started)) {
    return false;
  }
  gNewProcess = started.hProcess;
  gNewThread = started.hThread;
  // Without the record the new instance would not wait for this one; it is started
  // anyway: a second instance briefly beside the old one is better than none.
  LeaveRestartRecord(started);
  ResumeThread(started.hThread);
  return true;
}

void RestartProcess(const std::wstring& commandLine, bool endAtOnce) noexcept {
  if (!StartNewInstance(commandLine)) TerminateWithExitCode();
  if (endAtOnce) TerminateProcess(GetCurrentProcess(), kRestartExitCode);
  ExitProcess(kRestartExitCode);
}

}  // namespace palvetta
