#pragma once
// What a crashed instance leaves for the instance it restarts, in the paging-file
// mapping "StackwardRestart" + the new process's id: who to wait for, the mapping's
// handle duplicated into the new process (which closes it), and the exception times.

#include <windows.h>

#include <cstdint>

#include "crash/process/auto_action.h"

namespace palvetta {

inline constexpr wchar_t kRestartMappingPrefix[] = L"StackwardRestart";

struct TRestartRecord {
  DWORD OldProcessId;
  DWORD Reserved;
  uint64_t MappingInNewProcess;  // a HANDLE value valid in the new process
  TExceptionTimes Times;         // newest first
};
static_assert(sizeof(TRestartRecord) == 96);

}  // namespace palvetta
