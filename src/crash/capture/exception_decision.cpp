#include "crash/capture/exception_decision.h"

namespace palvetta {

TAfterException AutomaticDecision(const TDecisionFacts& facts) noexcept {
  const bool restartDue = AutoActionDue(facts.AutoRestart, facts.Times, facts.Now);
  if (AutoActionDue(facts.AutoClose, facts.Times, facts.Now)) return TAfterException::Close;
  if (!facts.CanContinue && !restartDue) return TAfterException::Close;
  if (restartDue) return TAfterException::Restart;
  return TAfterException::Continue;
}

}  // namespace palvetta
