/*
 * Attaching must succeed before the main thread, found by FindMainThreadId, is named; a failed
 * attach shows a task-modal error box first, so nothing runs past it.
 */
#include "crash/capture/win/thread_name_buffer.h"

#include <windows.h>

#include "crash/process/win/process_start.h"
#include "crash/process/win/thread_names.h"

namespace palvetta {

void AttachThreadNamesOrEnd() {
  if (!AttachThreadNames()) {
    MessageBoxW(nullptr, L"internal error (opening global buffer)", L"Stackward", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ExitProcess(kStartupFailureExitCode);
  }
  SetThreadName(FindMainThreadId(), u"main thread");
}

}  // namespace palvetta
