#pragma once
// The debugger's thread-naming exception (code 0x406D1388): a program names a thread by
// raising it with a small record. Its parameters arrive as pointer-sized values: the
// type (0x1000), the address of the name (text in UTF-8), and the thread id (-1: the
// raising thread). A 64-bit raiser packs the id and its flags into one value (the
// record's 32-bit fields are laid out in 8-byte slots), so only the low half is the id.

#include <cstdint>
#include <optional>
#include <span>

namespace palvetta {

struct TThreadNaming {
  uintptr_t NameAddress = 0;
  uint32_t ThreadId = 0;
};

// What the parameters ask for; nothing when they are no naming request.
std::optional<TThreadNaming> ReadThreadNaming(std::span<const uintptr_t> parameters, uint32_t raisingThreadId);

}  // namespace palvetta
