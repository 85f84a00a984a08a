#pragma once
// Moving a captured context out to the callers with the system's unwind data, for hooks
// that report where the program called them rather than their own frames. No heap, no
// exceptions: they run on the thread whose end they report.

#include <windows.h>

#include <cstdint>

namespace palvetta {

// Moves the context up by frames; false when a frame has no unwind data.
bool UnwindFrames(CONTEXT& context, int frames) noexcept;

// The module holding the address; nullptr outside any.
HMODULE ModuleOfAddress(uint64_t address) noexcept;

}  // namespace palvetta
