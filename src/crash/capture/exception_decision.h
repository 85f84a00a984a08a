#pragma once
// How the process goes on after an exception when no user decided it: the settings'
// automatic close, restart and continue.

#include <cstdint>

#include "crash/process/auto_action.h"

namespace palvetta {

enum class TAfterException { Continue, Restart, Close };

struct TDecisionFacts {
  bool CanContinue = true;
  uint32_t AutoClose = 0;    // the auto-action rule's values (auto_action.h)
  uint32_t AutoRestart = 0;
  TExceptionTimes Times{};
  int64_t Now = 0;
};

// After the exception was processed and nobody chose: close when AutoClose is due, or
// when the exception cannot go on and no restart is due; restart when AutoRestart is due;
// else go on.
TAfterException AutomaticDecision(const TDecisionFacts& facts) noexcept;

}  // namespace palvetta
