#include "crash/capture/win/caught_exception.h"

#include <cstring>

#include "crash/capture/win/emergency_reserve.h"
#include "crash/capture/win/exception_request.h"
#include "crash/capture/win/exception_thread.h"
#include "crash/capture/win/freeze_watcher.h"
#include "crash/capture/win/handler_registry.h"
#include "crash/capture/win/inner_exceptions.h"
#include "crash/capture/win/process_exception.h"
#include "crash/capture/win/throw_records.h"
#include "crash/capture/win/waiting_requests.h"
#include "crash/process/os_exceptions.h"
#include "crash/process/win/loader_lock.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/live_object.h"

// Everything here runs on the crashed thread: no heap and no C++ exceptions until the
// request is in the pipe.

namespace palvetta {
namespace {

// The loader lock held (a crash inside a library's entry point, or another thread
// loading) would keep the exception thread from making the report's threads; then the
// crashed thread processes its exception itself.
constexpr DWORD kLoaderLockWaitMs = 250;

void CopyRecord(const EXCEPTION_RECORD& from, TExceptionRecord& to) noexcept {
  to.ExceptionCode = from.ExceptionCode;
  to.ExceptionFlags = from.ExceptionFlags;
  to.ExceptionRecord = nullptr;
  to.ExceptionAddress = from.ExceptionAddress;
  to.NumberParameters = from.NumberParameters;
  const DWORD count = from.NumberParameters < TExceptionRecord::kMaxParameters ? from.NumberParameters
                                                                               : TExceptionRecord::kMaxParameters;
  for (DWORD i = 0; i < count; ++i) to.ExceptionInformation[i] = from.ExceptionInformation[i];
}

void FillRequest(const TCaughtException& caught, TExceptionRequest& request) noexcept {
  // The fault's own time: a request that waits behind another is reported later.
  GetSystemTimeAsFileTime(&request.FaultTime);
  request.FaultCounterMs = PerformanceMsNow();
  request.FaultTickMs = GetTickCount64();

  TExceptInfo info;
  info.Object = caught.Object;
  info.Type = caught.ObjectType;
  info.Address = caught.Address;
  info.Context = caught.Context;
  CompleteExceptInfo(info);

  request.ThreadId = caught.ThreadId ? caught.ThreadId : GetCurrentThreadId();
  request.Type = caught.Type;
  request.Object = info.Object;
  request.ObjectType = info.Type ? info.Type : caught.ObjectType;
  request.Address = info.Address;
  request.CanContinue = caught.CanContinue;
  request.Context = info.Context;
  if (caught.Record) {
    CopyRecord(*caught.Record, request.Record);
    request.HasRecord = true;
  }
  request.Source = caught.Source;
  request.RelatedObject = caught.RelatedObject;
  request.Package = caught.Package;
  request.PreparedStack = caught.PreparedStack;
  request.PreparedCount = caught.PreparedCount;
  request.Inner = FirstInnerRecord(info.Object, request.ThreadId == GetCurrentThreadId());

  // The trace starts at the fault when the address is the context's own instruction (or
  // just after it); otherwise where the hook says, else here.
  request.StackPointer = caught.StackPointer;
  request.FramePointer = caught.FramePointer;
  if (const CONTEXT* context = info.Context) {
    const uint64_t address = reinterpret_cast<uint64_t>(info.Address);
    if (address >= context->Rip && address - context->Rip <= 4) {
      request.StackPointer = context->Rsp;
      request.FramePointer = context->Rbp;
    }
  }
  if (!request.StackPointer) {
    request.StackPointer = reinterpret_cast<uint64_t>(__builtin_frame_address(0));
    request.FramePointer = request.StackPointer;
  }
}

bool IsStackOverflow(const TExceptionRequest& request) noexcept {
  return request.HasRecord && request.Record.ExceptionCode == kStackOverflowCode;
}

// Waits until the request has been dealt with (the first handle) or the exception thread
// has ended without dealing with it (the second); true in the first case. The main thread
// keeps its windows alive meanwhile: messages are dispatched. A quit message does not end
// the wait (the program would leave while its exception is still being processed); it is
// posted again after.
bool WaitTurningMessages(const HANDLE (&waitFor)[2]) noexcept {
  bool quit = false;
  WPARAM exitCode = 0;
  DWORD woke = WAIT_FAILED;
  while (true) {
    // Messages queued before the wait count too, or a quit posted just before would
    // never be seen.
    woke = MsgWaitForMultipleObjectsEx(2, waitFor, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0 || woke == WAIT_OBJECT_0 + 1) break;
    if (woke == WAIT_FAILED) {
      woke = WaitForMultipleObjects(2, waitFor, FALSE, INFINITE);
      break;
    }
    MSG message;
    while (WaitForMultipleObjects(2, waitFor, FALSE, 0) == WAIT_TIMEOUT &&
           PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        exitCode = message.wParam;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  if (quit) PostQuitMessage(static_cast<int>(exitCode));
  return woke == WAIT_OBJECT_0;
}

// Sends the request and waits until it has been dealt with; false when nobody but the
// caller will deal with it: the pipe did not take it, or the exception thread ended
// before it was done. Does not return when a way out of the process took it over.
bool HandOver(TExceptionRequest& request) noexcept {
  HANDLE completion = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!completion) return false;
  // The exception thread gets a handle of its own, so that each side closes its own when
  // it is done with the event, whichever is last.
  HANDLE forExceptionThread = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), completion, GetCurrentProcess(), &forExceptionThread, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    CloseHandle(completion);
    return false;
  }
  request.CompletionEvent = forExceptionThread;
  // From here until it leaves, a way out of the process may take the request over.
  EnterWaitingRequest(request);
  bool done = false;
  if (SendExceptionRequest(request)) {
    const HANDLE waitFor[2] = {completion, ExceptionThreadHandle()};
    const bool crashedHere = request.ThreadId == GetCurrentThreadId();
    if (crashedHere && GetCurrentThreadId() == MainThreadId() && !IsStackOverflow(request)) {
      done = WaitTurningMessages(waitFor);
    } else {
      done = WaitForMultipleObjects(2, waitFor, FALSE, INFINITE) == WAIT_OBJECT_0;
    }
  } else {
    CloseHandle(forExceptionThread);
  }
  CloseHandle(completion);
  const bool processHere = LeaveWaitingRequest(request, done);
  request.CompletionEvent = nullptr;
  return !processHere;
}

}  // namespace

void HandleReporterFault(const TCaughtException& caught) noexcept {
  TExceptionRequest request;
  std::memset(&request, 0, sizeof request);
  FillRequest(caught, request);
  request.ReporterFault = true;
  ProcessException(request);
}

void HandleCaughtException(const TCaughtException& caught) noexcept {
  // An exception of the reporter's own thread is never reported: it would wait for itself.
  if (GetCurrentThreadId() == ExceptionThreadId()) return;
  // Nor one of the main thread while it runs handlers for the exception thread.
  if (MainThreadRunsHandlers() && GetCurrentThreadId() == MainThreadId()) return;
  ReleaseEmergencyReserve();
  TExceptionRequest request;
  std::memset(&request, 0, sizeof request);
  FillRequest(caught, request);
  // The end of its handler offers it to the hidden-exception handlers no more.
  MarkThrowReported(request.Object);
  // A main thread waiting for its own report is not frozen.
  MarkExceptionHandling(true);
  const bool handedOver = ExceptionThreadId() != 0 && !LoaderLockBusy(kLoaderLockWaitMs) && HandOver(request);
  if (!handedOver) ProcessException(request);
  MarkExceptionHandling(false);
  MakeEmergencyReserve();
}

}  // namespace palvetta
