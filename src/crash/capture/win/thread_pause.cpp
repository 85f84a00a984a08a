/*
 * Holds threads with two manual-reset events, one for the main thread and one for the threads in
 * gPaused, the list the last pause made. PauseOtherThreads resets or sets them, and
 * PauseMeEventually, called from the message-loop hooks, waits on whichever applies to the caller.
 * All of it is made on the first PauseOtherThreads call; before that gPauseUsed is false and the
 * other entries return at once.
 */
#include "crash/capture/win/thread_pause.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "crash/capture/win/freeze_watcher.h"
#include "crash/capture/win/main_thread_handoff.h"
#include "crash/capture/win/message_loop_hooks.h"
#include "crash/process/win/process_facts.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/thread_names.h"

namespace palvetta {
namespace {

std::atomic<bool> gPauseUsed{false};
CRITICAL_SECTION gPauseLock;
// Manual reset: set lets the threads run, reset holds them.
HANDLE gMainThreadRuns = nullptr;
HANDLE gOthersRun = nullptr;
std::vector<DWORD> gPaused;  // under gPauseLock

class TPauseLock {
 public:
  TPauseLock() noexcept { EnterCriticalSection(&gPauseLock); }
  ~TPauseLock() { LeaveCriticalSection(&gPauseLock); }
  TPauseLock(const TPauseLock&) = delete;
  TPauseLock& operator=(const TPauseLock&) = delete;
};

// Both events start set, so nothing waits until a pause resets one; gPauseUsed goes true last,
// once the lock and hooks it guards exist.
bool FirstPause() {
  if (gPauseUsed) return true;
  gMainThreadRuns = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  gOthersRun = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  if (!gMainThreadRuns || !gOthersRun) return false;
  InitializeCriticalSection(&gPauseLock);
  InstallMessageLoopHooks();
  gPauseUsed = true;
  return true;
}

// The reporter's symbol map marks the modules of the program itself.
bool MadeByTheProgram(DWORD threadId) {
  const void* creator = ThreadCaption(threadId, true).CreatorAddress;
  HMODULE module = nullptr;
  // No creator, or a creator outside any module, means the thread is not paused.
  if (!creator || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                          GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                      static_cast<LPCWSTR>(creator), &module)) {
    return false;
  }
  return FindResourceW(module, L"EXCEPT", L"SWD") != nullptr;
}

std::vector<DWORD> ThreadsToPause(DWORD spareThreadId) {
  const DWORD self = GetCurrentThreadId();
  const DWORD mainThread = MainThreadId();
  const DWORD watcher = FreezeWatcherThreadId();
  std::vector<DWORD> paused;
  for (const DWORD id : EnumProcessThreads()) {
    // The main thread is held by its own event, so it stays off the list.
    if (id == self || id == mainThread || id == spareThreadId || id == watcher) continue;
    if (MadeByTheProgram(id)) paused.push_back(id);
  }
  return paused;
}

bool IsListed(DWORD threadId) {
  TPauseLock lock;
  return std::find(gPaused.begin(), gPaused.end(), threadId) != gPaused.end();
}

}  // namespace

void PauseOtherThreads(bool pause, DWORD spareThreadId) {
  if (!FirstPause()) return;
  if (pause) {
    std::vector<DWORD> paused = ThreadsToPause(spareThreadId);
    {
      TPauseLock lock;
      // Swapped under the lock so IsListed sees either the old list or the new one whole.
      gPaused.swap(paused);
    }
    ResetEvent(gOthersRun);
    // A main thread that handles the exception itself must not hold itself.
    if (GetCurrentThreadId() != MainThreadId()) ResetEvent(gMainThreadRuns);
  } else {
    // gPaused is kept; listed threads pass the set event until a later pause replaces the list.
    SetEvent(gOthersRun);
    SetEvent(gMainThreadRuns);
  }
  WakeMainThread();
}

void PauseMeEventually() noexcept {
  if (!gPauseUsed) return;
  // Kept because the lock and waits below can change the last error that the retrieval around this
  // check has set.
  const DWORD lastError = GetLastError();
  const DWORD self = GetCurrentThreadId();
  if (self == MainThreadId()) {
    WaitForSingleObject(gMainThreadRuns, INFINITE);
  } else if (IsListed(self)) {
    WaitForSingleObject(gOthersRun, INFINITE);
  }
  SetLastError(lastError);
}

bool ReleaseMainThread() noexcept {
  // A zero-time wait tests the event: signalled means the main thread is not held.
  if (!gPauseUsed || WaitForSingleObject(gMainThreadRuns, 0) == WAIT_OBJECT_0) return false;
  SetEvent(gMainThreadRuns);
  return true;
}

void HoldMainThread() noexcept {
  if (!gPauseUsed) return;
  ResetEvent(gMainThreadRuns);
  WakeMainThread();
}

void EndThreadPausing() {
  if (!gPauseUsed) return;
  SetEvent(gOthersRun);
  SetEvent(gMainThreadRuns);
  RemoveMessageLoopHooks();
}

}  // namespace palvetta
