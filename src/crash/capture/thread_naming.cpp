/*
 * Turns a thread-naming exception's raw parameters into the name's address and a thread id.
 */
#include "crash/capture/thread_naming.h"

namespace palvetta {
namespace {

constexpr uint32_t kNamingType = 0x1000;
constexpr uint32_t kRaisingThread = 0xFFFFFFFF;

}  // namespace

std::optional<TThreadNaming> ReadThreadNaming(std::span<const uintptr_t> parameters, uint32_t raisingThreadId) {
  // Fewer than three parameters, another type or a null name address mean no request.
  if (parameters.size() < 3 || static_cast<uint32_t>(parameters[0]) != kNamingType || parameters[1] == 0) {
    return std::nullopt;
  }
  const auto threadId = static_cast<uint32_t>(parameters[2]);
  // 0xFFFFFFFF becomes the raising thread's id.
  return TThreadNaming{parameters[1], threadId == kRaisingThread ? raisingThreadId : threadId};
}

}  // namespace palvetta
