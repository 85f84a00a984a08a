#pragma once
// The last stop of an exception no frame handled, on the thread where it happened: any
// system exception, and GCC's code for a C++ exception nobody caught (reported with its
// object and its type, and with the context and stack its throw left). A worker thread
// that was let go on ends with the exception's code; the main thread's exception cannot
// be continued.

#include <windows.h>

#include "crash/capture/win/caught_exception.h"

namespace palvetta {

void InstallUnhandledFilter() noexcept;
// Puts the filter that was there before back.
void RemoveUnhandledFilter() noexcept;

// What the filter hands on for the exception: a system exception as the class standing
// for its code, a C++ exception with what its throw noted. Pointers refer to the record,
// the context and the throw's note.
TCaughtException CaughtFromUnhandled(const EXCEPTION_POINTERS& pointers, bool mainThread) noexcept;

}  // namespace palvetta
