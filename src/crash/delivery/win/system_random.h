#pragma once
// Random bytes from the system's generator.

#include <cstddef>

namespace palvetta {

// Fills the buffer; false when the system's generator cannot be had. The caller makes sure
// the loader is free.
bool SystemRandomBytes(void* buffer, size_t size);

}  // namespace palvetta
