#pragma once
// The reporter's exception thread, "Stackward - HandleExceptionThread": it takes the
// requests of crashed threads from the pipe one at a time, processes each and releases
// its thread. StartExceptionThread and StopExceptionThread are declared with the
// hand-over (caught_exception.h).

#include <windows.h>

namespace palvetta {

inline constexpr char16_t kExceptionThreadName[] = u"Stackward - HandleExceptionThread";

// 0 while none runs.
DWORD ExceptionThreadId() noexcept;
// nullptr while none runs; signalled when the thread has ended.
HANDLE ExceptionThreadHandle() noexcept;
// Whether it is processing a request now.
bool ExceptionThreadBusy() noexcept;

}  // namespace palvetta
