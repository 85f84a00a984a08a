/*
 * Runs a single watcher thread that, once per interval, posts a registered message to the main
 * thread's handler window and counts the intervals that get no answer; when the count calls for
 * it, a freeze goes through the caught-exception hand-over. The thread is gated by two shared
 * events: gStop ends it, and gIdle, reset while exceptions are being handled, keeps it from
 * pinging. The main thread answers by posting WM_NULL 777, 777, either to the watcher's queue or
 * to a window named in wParam.
 */
#include "crash/capture/win/freeze_watcher.h"

#include <atomic>
#include <memory>

#include "crash/capture/freeze_watch.h"
#include "crash/capture/win/caught_exception.h"
#include "crash/process/win/message_handlers.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/thread_names.h"

namespace palvetta {
namespace {

constexpr DWORD kStopWaitMs = 500;

HANDLE gThread = nullptr;
std::atomic<DWORD> gThreadId{0};
std::atomic<HWND> gMainWindow{nullptr};
std::atomic<UINT> gMessage{0};
HANDLE gStop = nullptr;
// Set while no exception is being handled (manual reset).
HANDLE gIdle = nullptr;
// Starts at -1, so the first begin brings it to 0 and resets gIdle, and the end that takes it
// below 0 sets gIdle again; begin, begin, end, end gives 0, 1, 0, -1.
std::atomic<int> gNesting{-1};
std::unique_ptr<TFreezeCount> gCount;

void ReceiveAntiFreeze(HWND, UINT, WPARAM wParam, LPARAM, LRESULT& result) {
  if (wParam) {
    // A nonzero wParam is the window passed by RequestFreezeAnswer; 0 comes from the watcher's own
    // ping.
    PostMessageW(reinterpret_cast<HWND>(wParam), WM_NULL, kFreezeAnswer, kFreezeAnswer);
  } else {
    PostThreadMessageW(gThreadId, WM_NULL, kFreezeAnswer, kFreezeAnswer);
  }
  result = kFreezeAnswer;
}

// Empties the watcher's queue; whether the main thread's answer was in it.
bool TakeAnswer() {
  bool answered = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (!message.hwnd && message.message == WM_NULL && message.wParam == kFreezeAnswer &&
        static_cast<WPARAM>(message.lParam) == kFreezeAnswer) {
      answered = true;
    }
  }
  return answered;
}

void ReportFreeze() {
  TCaughtException caught;
  caught.Type = etFrozen;
  caught.Source = esAntiFreezeCheck;
  caught.CanContinue = true;
  // The main thread stands for the process in the report of a freeze.
  caught.ThreadId = MainThreadId();
  HandleCaughtException(caught);
}

DWORD WINAPI WatcherProc(void*) {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue for the answers
  // One watcher per process: another module's watcher may hold the mutex first.
  const HANDLE mutex = FreezeWatchMutex();
  bool holdsMutex = false;
  if (mutex) {
    const HANDLE waitFor[2] = {gStop, mutex};
    const DWORD woke = WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
    // Stopped before it got the mutex, so there is nothing to release.
    if (woke == WAIT_OBJECT_0) return 0;
    // An abandoned mutex is still owned by this thread.
    holdsMutex = woke == WAIT_OBJECT_0 + 1 || woke == WAIT_ABANDONED_0 + 1;
  }
  TFreezeCount& count = *gCount;
  while (true) {
    const HANDLE untilIdle[2] = {gStop, gIdle};
    if (WaitForMultipleObjects(2, untilIdle, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) break;
    PostMessageW(gMainWindow, gMessage, 0, 0);
    // The interval is the answer's deadline; a gStop set meanwhile ends the loop before the queue
    // is read.
    if (WaitForSingleObject(gStop, count.IntervalMs()) != WAIT_TIMEOUT) break;
    if (TakeAnswer()) {
      count.Answered();
    } else if (count.Missed()) {
      ReportFreeze();
    }
  }
  if (holdsMutex) ReleaseMutex(mutex);
  return 0;
}

}  // namespace

void StartAntiFreeze(DWORD freezeTimeoutMs) {
  if (gThread) return;
  const HWND window = ThreadHandlerWindow();
  // The message number returned by AddMessageHandler doubles as the success check; without a
  // handler window, nothing starts.
  const UINT message = window ? AddMessageHandler(&ReceiveAntiFreeze, 0) : 0;
  if (!message) return;
  gCount = std::make_unique<TFreezeCount>(freezeTimeoutMs);
  gStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gIdle = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  gNesting = -1;
  DWORD id = 0;
  // Created suspended so that the globals below are set before the thread reads them.
  gThread = gStop && gIdle ? CreateThread(nullptr, 0, &WatcherProc, nullptr, CREATE_SUSPENDED, &id) : nullptr;
  if (!gThread) {
    RemoveMessageHandler(&ReceiveAntiFreeze, message);
    for (HANDLE* event : {&gStop, &gIdle}) {
      if (*event) CloseHandle(*event);
      *event = nullptr;
    }
    return;
  }
  gMainWindow = window;
  gMessage = message;
  gThreadId = id;
  SetThreadName(id, kFreezeWatcherName);
  SetThreadPriority(gThread, THREAD_PRIORITY_HIGHEST);
  ResumeThread(gThread);
}

void StopAntiFreeze() {
  if (!gThread) return;
  SetEvent(gStop);
  // gIdle is set too, so a watcher parked until idle wakes; gStop is first in its wait and wins.
  SetEvent(gIdle);
  gNesting = -1;
  const UINT message = gMessage.exchange(0);
  gMainWindow = nullptr;
  RemoveMessageHandler(&ReceiveAntiFreeze, message);
  if (WaitForSingleObject(gThread, kStopWaitMs) != WAIT_OBJECT_0) {
    // Last resort: a watcher stuck in a freeze report it cannot finish.
    TerminateThread(gThread, 0);
    WaitForSingleObject(gThread, kStopWaitMs);
  }
  CloseHandle(gThread);
  gThread = nullptr;
  CloseHandle(gStop);
  CloseHandle(gIdle);
  gStop = gIdle = nullptr;
  const DWORD id = gThreadId.exchange(0);
  SetThreadEntry(id, nullptr, u"", 0, nullptr, u"");
}

void MarkExceptionHandling(bool begin) noexcept {
  const DWORD watcher = gThreadId;
  // Skips the watcher's own freeze report, so that report never holds the watcher in its idle
  // wait.
  if (!watcher || GetCurrentThreadId() == watcher) return;
  if (begin) {
    // Misses counted before the handling began are dropped at both ends.
    gCount->ForgetMisses();
    if (++gNesting == 0) ResetEvent(gIdle);
  } else {
    if (--gNesting < 0) SetEvent(gIdle);
    gCount->ForgetMisses();
  }
}

void ResetFreezeMisses() noexcept {
  if (gThreadId) gCount->ForgetMisses();
}

void RequestFreezeAnswer(HWND window) noexcept {
  const HWND mainWindow = gMainWindow;
  const UINT message = gMessage;
  if (mainWindow && message && window) PostMessageW(mainWindow, message, reinterpret_cast<WPARAM>(window), 0);
}

DWORD FreezeWatcherThreadId() noexcept { return gThreadId.load(); }

}  // namespace palvetta
