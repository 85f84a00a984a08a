#pragma once
// An inner exception of a report: one that was being handled when the reported exception
// was thrown or raised, or one the reported exception nests (std::nested_exception). The
// report shows each as a level of the crashed thread, the innermost last.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "crash/stack/prepared_stack.h"

namespace palvetta {

struct TInnerException {
  std::u16string ExceptClass;
  std::u16string ExceptMessage;  // after the final-dot rule
  uint64_t ExceptAddr = 0;       // 0: unknown
  CONTEXT Context{};             // the thrower's, where it threw
  bool HasContext = false;
  std::vector<TPreparedEntry> PreparedStack;  // outermost first
};

}  // namespace palvetta
