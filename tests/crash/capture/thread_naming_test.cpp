/*
 * Checks how a thread-naming request is read from an exception's parameter values. A request needs
 * at least three values, the accepted type in the low 32 bits of the first value and a non-zero
 * name address in the second. The thread id comes from the low 32 bits of the third value, and
 * 0xFFFFFFFF there stands for the raising thread.
 */
#include "crash/capture/thread_naming.h"

#include <gtest/gtest.h>

#include <vector>

namespace palvetta {
namespace {

// An id that no case uses otherwise, so a result equal to it shows that 0xFFFFFFFF was replaced by
// the raiser's id.
constexpr uint32_t kRaiser = 0x42;

TEST(ThreadNaming, ReadsRequestsOfBothRecordLayouts) {
  struct TCase {
    const char* what;
    std::vector<uintptr_t> parameters;
    bool isRequest;
    uint32_t threadId;
  };
  const TCase cases[] = {
      {"4 values, a thread named", {0x1000, 0x5000, 0x77, 0}, true, 0x77},
      {"4 values, the raising thread", {0x1000, 0x5000, 0xFFFFFFFF, 0}, true, kRaiser},
      // A 64-bit raiser's record: id and flags share the third value.
      {"3 values, flags in the high half", {0x1000, 0x5000, (uintptr_t{5} << 32) | 0x99}, true, 0x99},
      {"3 values, the raising thread", {0x1000, 0x5000, (uintptr_t{1} << 32) | 0xFFFFFFFF}, true, kRaiser},
      {"type in the low half only", {(uintptr_t{7} << 32) | 0x1000, 0x5000, 0x10}, true, 0x10},
      {"another type", {0x1001, 0x5000, 0x10}, false, 0},
      {"no name", {0x1000, 0, 0x10}, false, 0},
      {"too few values", {0x1000, 0x5000}, false, 0},
  };
  for (const TCase& c : cases) {
    const auto request = ReadThreadNaming(c.parameters, kRaiser);
    EXPECT_EQ(request.has_value(), c.isRequest) << c.what;
    if (request && c.isRequest) {
      EXPECT_EQ(request->ThreadId, c.threadId) << c.what;
      EXPECT_EQ(request->NameAddress, 0x5000u) << c.what;
    }
  }
}

}  // namespace
}  // namespace palvetta
