#pragma once
// The request a crashed thread sends to the exception thread, and the pipe it goes
// through. The request is a plain record: it is filled and written without heap, and its
// pointers point into the crashed thread's memory, which stays put while the thread waits.
// The pipe keeps the requests of threads that crash at once in the order they came.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "crash/capture/win/throw_records.h"
#include "crash/process/crash_types.h"
#include "crash/stack/prepared_stack.h"

namespace palvetta {

struct TExceptionRequest {
  // Set when the request has been dealt with; the exception thread's own handle, which it
  // closes. nullptr in the shut-down request (and in a request processed inline).
  HANDLE CompletionEvent;
  DWORD ThreadId;  // the crashed thread
  TExceptType Type;
  const void* Object;
  const std::type_info* ObjectType;
  const void* Address;
  bool CanContinue;
  uint64_t StackPointer;  // where the crashed thread's stack trace starts
  uint64_t FramePointer;
  const CONTEXT* Context;
  TExceptionRecord Record;
  bool HasRecord;
  TExceptSource Source;
  const void* RelatedObject;
  uintptr_t Package;
  const TPreparedEntry* PreparedStack;  // outermost first
  size_t PreparedCount;
  // The first inner exception's throw record, which the reported object or the crashed
  // thread's handling keeps; nullptr: none.
  const TThrowRecord* Inner;
  // A fault of the reporter's own window, processed where it happened: reported without
  // showing anything, pausing threads or deciding the program's fate.
  bool ReporterFault;
  // When the crashed thread handed the request over, which is when the fault happened
  // (a request that waits behind another is reported later): the system time (UTC), the
  // performance counter's and the tick count's milliseconds; 0: not noted.
  FILETIME FaultTime;
  int64_t FaultCounterMs;
  uint64_t FaultTickMs;
  // Its entry among the waiting requests (waiting_requests.h); ticket 0: none.
  uint64_t WaitTicket;
  uint32_t WaitSlot;
};

// Creates the pipe and its data event.
bool OpenExceptionPipe() noexcept;
// Closes what is left of both ends and the event.
void CloseExceptionPipe() noexcept;
// Closes the writing end: the reader then finds the pipe broken.
void CloseExceptionPipeWriter() noexcept;

// Writes the whole request and wakes the reader; false when the pipe is gone or did not
// take the request whole (a request cut in two is never followed by another one: the
// pipe is given up). Writers take turns.
bool SendExceptionRequest(const TExceptionRequest& request) noexcept;

enum class TPipeRead { Request, Nothing, Closed };
// The next whole request; waits at most waitMs for one to arrive.
TPipeRead ReceiveExceptionRequest(TExceptionRequest& request, DWORD waitMs) noexcept;

// Wakes a reader waiting for data (it then finds the pipe as it is).
void WakeExceptionPipeReader() noexcept;

}  // namespace palvetta
