#pragma once
// The number of exceptions the process has handled so far, counted from any thread.

#include <cstdint>

namespace palvetta {

// Counts one more exception and returns the new count (1 for the first).
int64_t NextExceptionNumber() noexcept;

}  // namespace palvetta
