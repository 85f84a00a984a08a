#pragma once
// The handler chain's way onto the main thread: a message registered on the main
// thread's handler window. Sent with wParam 1 it only asks the main thread to answer (and
// wakes it into a pause); sent with wParam 0 it runs a pass of handlers there, the pass's
// parameters in lParam. The main thread answers 777 either way.

#include <windows.h>

#include <cstdint>

namespace palvetta {

struct TFireHandlersParams;

// On the main thread, at the reporter's start-up and shut-down.
void InitFireHandlers();
void CloseFireHandlers();

// Whether the main thread has its handler window with the message registered.
bool MainThreadHandOffReady() noexcept;
// Sends the message and returns the main thread's answer, 0 when none came in time.
intptr_t SendFireHandlers(bool probe, DWORD timeoutMs, TFireHandlersParams* params) noexcept;
// Posts the probe: a main thread waiting for messages wakes and passes its pause check.
void WakeMainThread() noexcept;

}  // namespace palvetta
