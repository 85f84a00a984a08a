#pragma once
// A window of the calling thread's stack copied as raw bytes where an exception is raised,
// and its prepared stack made from the copy later, only for an exception that comes to be
// reported. Copying costs the raise little; preparing (a code read and often a question to
// the system for each candidate) costs it far more, and most exceptions are caught and
// forgotten. No heap, no exceptions: both halves run on a thread that may be broken.

#include <cstddef>
#include <cstdint>
#include <span>

#include "crash/stack/prepared_stack.h"

namespace palvetta {

// Copies the calling thread's stack from low upwards into out, as much as fits below the
// thread's stack base; low must lie at or above the caller's own stack pointer (a caller's
// frame, or an outer one's). Returns the number of bytes copied: 0 when the stack base is
// unknown or not above low.
size_t CopyCurrentStack(uint64_t low, std::span<uint8_t> out) noexcept;

// The prepared stack (see PrepareStack) of the whole copy, bytes being the stack from low
// upwards as it was when copied: slots and frame links are read from the copy, the code
// of the call test from the images loaded now. framePointer is the copied thread's rbp.
size_t PrepareCopiedStack(uint64_t low, std::span<const uint8_t> bytes, uint64_t framePointer,
                          std::span<TPreparedEntry> out) noexcept;

}  // namespace palvetta
