#include "crash/report/exception_counter.h"

#include <atomic>

namespace palvetta {

namespace {
// Two threads crashing at once must not get the same number.
std::atomic<int64_t> gExceptionCount{0};
}  // namespace

int64_t NextExceptionNumber() noexcept { return gExceptionCount.fetch_add(1) + 1; }

}  // namespace palvetta
