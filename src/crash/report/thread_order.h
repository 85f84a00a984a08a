#pragma once
// The order of the threads in a bug report.

#include <cstdint>
#include <span>
#include <vector>

namespace palvetta {

// The exception's thread first (for a freeze the main thread, which stands for it); with
// listAll, then the main thread and every other thread as the system lists them. Without
// it the report is of the exception's thread alone: a main thread listed then would be
// left without a trace.
std::vector<uint32_t> ReportThreadOrder(bool frozen, uint32_t crashed, uint32_t main, bool listAll,
                                        std::span<const uint32_t> listed);

}  // namespace palvetta
