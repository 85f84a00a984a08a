#pragma once
// What a hook knows of an exception it caught, handed to the exception flow on the
// faulting thread. Filled and passed without heap or C++ exceptions: every pointer points
// into the hook's own (static or stack) storage and is read before HandleCaughtException
// returns.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "crash/process/crash_types.h"
#include "crash/stack/prepared_stack.h"

namespace palvetta {

struct TCaughtException {
  TExceptType Type = etNormal;
  // The C++ exception object and its type; for a system exception no object, and the
  // type of the class standing for its code (OsExceptionClass).
  const void* Object = nullptr;
  const std::type_info* ObjectType = nullptr;
  const void* Address = nullptr;
  const EXCEPTION_RECORD* Record = nullptr;  // nullptr when the system raised nothing
  const CONTEXT* Context = nullptr;
  TExceptSource Source = esManual;
  const void* RelatedObject = nullptr;
  uintptr_t Package = 0;
  // Where the crashed thread's stack trace starts; 0: taken from the context, else the
  // caller's own.
  uint64_t StackPointer = 0;
  uint64_t FramePointer = 0;
  bool CanContinue = true;
  // The crashed thread; 0: the calling thread. A stack overflow is handed on by another
  // thread, since the overflowed one has no stack left for the hand-over.
  DWORD ThreadId = 0;
  // The stack as the throw found it (C++ exceptions), outermost first.
  const TPreparedEntry* PreparedStack = nullptr;
  size_t PreparedCount = 0;
};

// Hands the exception to the exception thread and waits until it has been dealt with;
// returns at once when it is not to be reported. The process may end inside (close or
// restart), and a request that a way out of the process took over waits for that end.
void HandleCaughtException(const TCaughtException& caught) noexcept;

// A fault the reporter's own windows caught (window_faults.h), on the thread that shows
// them, which may be the exception thread itself: processed right here, its report
// saved as the settings say, nothing shown.
void HandleReporterFault(const TCaughtException& caught) noexcept;

// The exception thread and its pipe: started first thing by the reporter's start-up,
// stopped last by its shut-down.
bool StartExceptionThread() noexcept;
void StopExceptionThread() noexcept;

}  // namespace palvetta
