#include "crash/capture/win/exception_thread.h"

#include <atomic>

#include "crash/capture/win/caught_exception.h"
#include "crash/capture/win/exception_presenter.h"
#include "crash/capture/win/exception_request.h"
#include "crash/capture/win/process_exception.h"
#include "crash/process/win/loader_lock.h"
#include "crash/process/win/thread_names.h"

namespace palvetta {
namespace {

constexpr DWORD kPollMs = 100;
constexpr DWORD kOrderlyStopMs = 500;
constexpr DWORD kLastStopMs = 50;

HANDLE gThread = nullptr;
std::atomic<DWORD> gThreadId{0};
std::atomic<bool> gShuttingDown{false};
std::atomic<bool> gBusy{false};

void ReleaseRequester(const TExceptionRequest& request) noexcept {
  SetEvent(request.CompletionEvent);
  CloseHandle(request.CompletionEvent);
  // Wakes a main thread that waits in its message loop.
  PostThreadMessageW(request.ThreadId, WM_NULL, 0, 0);
}

DWORD WINAPI ExceptionThreadProc(void*) {
  // The reporter's windows are laid out in pixels of their own.
  using TSetAwareness = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
    if (auto setAwareness = reinterpret_cast<TSetAwareness>(
            reinterpret_cast<void*>(GetProcAddress(user32, "SetThreadDpiAwarenessContext")))) {
      setAwareness(DPI_AWARENESS_CONTEXT_UNAWARE);
    }
  }
  while (true) {
    TExceptionRequest request;
    const TPipeRead read = ReceiveExceptionRequest(request, kPollMs);
    if (read == TPipeRead::Closed) break;
    if (read == TPipeRead::Nothing) {
      if (gShuttingDown) break;
      continue;
    }
    if (!request.CompletionEvent) break;
    // A fault in the processing ends it there; the crashed thread is released anyway.
    gBusy = true;
    ProcessException(request);
    ReleaseRequester(request);
    gBusy = false;
  }
  return 0;
}

}  // namespace

DWORD ExceptionThreadId() noexcept { return gThreadId.load(); }

HANDLE ExceptionThreadHandle() noexcept { return gThread; }

bool ExceptionThreadBusy() noexcept { return gBusy.load(); }

bool StartExceptionThread() noexcept {
  if (gThread) return true;
  gShuttingDown = false;
  if (!OpenExceptionPipe()) return false;
  try {
    InstallExceptionPresenter();
  } catch (...) {
    return false;
  }
  DWORD id = 0;
  gThread = CreateThread(nullptr, 0, &ExceptionThreadProc, nullptr, 0, &id);
  if (!gThread) {
    CloseExceptionPipe();
    return false;
  }
  gThreadId = id;
  try {
    SetThreadName(id, kExceptionThreadName);
  } catch (...) {
    // The thread works without its name.
  }
  SetThreadPriority(gThread, THREAD_PRIORITY_HIGHEST);
  return true;
}

void StopExceptionThread() noexcept {
  if (!gThread) return;
  gShuttingDown = true;
  ResumeThread(gThread);
  bool stopped = false;
  // Sending needs the pipe only, but a thread that ends while the loader is held waits
  // for it: then the thread is not waited for.
  if (!LoaderLockBusy(0)) {
    TExceptionRequest stop{};
    SendExceptionRequest(stop);
    stopped = WaitForSingleObject(gThread, kOrderlyStopMs) == WAIT_OBJECT_0;
  }
  CloseExceptionPipeWriter();
  WakeExceptionPipeReader();
  if (!stopped && WaitForSingleObject(gThread, kLastStopMs) != WAIT_OBJECT_0) {
    // Last resort: a thread stuck in a request it cannot finish.
    TerminateThread(gThread, 0);
    WaitForSingleObject(gThread, kLastStopMs);
  }
  CloseExceptionPipe();
  CloseHandle(gThread);
  gThread = nullptr;
  const DWORD id = gThreadId.exchange(0);
  try {
    SetThreadEntry(id, nullptr, u"", 0, nullptr, u"");
  } catch (...) {
    // An entry left behind is dropped with its ended thread later.
  }
}

}  // namespace palvetta
