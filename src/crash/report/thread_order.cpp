/*
 * Builds the report's thread order from the exception's kind and the system's thread list.
 */
#include "crash/report/thread_order.h"

namespace palvetta {

std::vector<uint32_t> ReportThreadOrder(bool frozen, uint32_t crashed, uint32_t main, bool listAll,
                                        std::span<const uint32_t> listed) {
  std::vector<uint32_t> order{frozen ? main : crashed};
  if (!listAll) return order;
  if (!frozen && main != crashed) order.push_back(main);
  for (const uint32_t thread : listed) {
    // Example: crashed 7, main 1, listed 1, 5, 7 gives 7, 1, 5. For a freeze only main is filtered
    // out, so 7 stays.
    if (thread != main && (frozen || thread != crashed)) order.push_back(thread);
  }
  return order;
}

}  // namespace palvetta
