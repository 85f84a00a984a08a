#pragma once
// A wait that keeps the calling thread's windows alive: their messages are dispatched
// until the object is signalled.

#include <windows.h>

namespace palvetta {

// Waits for the object at most mostMs (INFINITE: no limit), dispatching the calling
// thread's messages meanwhile; true when the object was signalled.
bool WaitDispatching(HANDLE object, DWORD mostMs) noexcept;

}  // namespace palvetta
