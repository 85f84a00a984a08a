/*
 * Reads the restart record from a mapping named after this process and closes the mapping handle
 * the old instance put into this process. It then waits, up to timeoutMs, for the old process to
 * end and takes over its exception times.
 */
#include "crash/capture/win/old_instance.h"

#include "base/win/kernel_handles.h"
#include "crash/process/exception_times.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/restart_record.h"

namespace palvetta {

bool AwaitOldInstance(DWORD timeoutMs) {
  const TScopedKernelHandle mapping(OpenFileMappingW(
      FILE_MAP_READ, FALSE, PerProcessObjectName(kRestartMappingPrefix, GetCurrentProcessId()).c_str()));
  if (!mapping) return false;
  const TScopedMappedView view(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, sizeof(TRestartRecord)));
  // A mapping that exists but cannot be viewed still marks a restart, though nothing is waited for
  // and no times are taken over.
  if (!view) return true;
  const TRestartRecord record = *static_cast<const TRestartRecord*>(view.Get());
  // The old instance's copy of the handle keeps the mapping alive until this one goes.
  if (record.MappingInNewProcess) CloseHandle(reinterpret_cast<HANDLE>(record.MappingInNewProcess));
  const TScopedKernelHandle old(OpenProcess(SYNCHRONIZE, FALSE, record.OldProcessId));
  // If the old process cannot be opened, no wait happens and the times are still taken over.
  if (old) WaitForSingleObject(old.Get(), timeoutMs);
  SetProcessExceptionTimes(record.Times);
  return true;
}

}  // namespace palvetta
