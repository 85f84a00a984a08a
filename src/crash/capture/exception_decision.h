#pragma once
// How the process goes on after an exception when no user decided it, or when the box
// closed without a button of its own saying so: the settings' automatic close, restart
// and continue.

#include <cstdint>

#include "crash/process/auto_action.h"

namespace palvetta {

enum class TAfterException { Continue, Restart, Close };

struct TDecisionFacts {
  bool CanContinue = true;
  uint32_t AutoClose = 0;    // the auto-action rule's values (auto_action.h)
  uint32_t AutoRestart = 0;
  bool RestartButtonVisible = true;
  bool CloseButtonVisible = true;
  TExceptionTimes Times{};
  int64_t Now = 0;
};

// After the exception was processed and nobody chose: close when AutoClose is due, or
// when the exception cannot go on and no restart is due; restart when AutoRestart is due;
// else go on.
TAfterException AutomaticDecision(const TDecisionFacts& facts) noexcept;

// When a box with one OK button closes: the automatic choice its visible buttons allow
// (close before restart), else continue when the exception can, else close. (AutoContinue
// would only pick what OK picks anyway.)
TAfterException DecisionAfterBox(const TDecisionFacts& facts) noexcept;

}  // namespace palvetta
