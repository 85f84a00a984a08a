/*
 * Tests AutomaticDecision, which chooses to continue, close or restart after an exception. It
 * weighs whether the program can continue, the AutoClose and AutoRestart settings in seconds, and
 * the times of the last ten exceptions. The cases show that a setting of 1 acts on a single
 * exception and that closing wins over restarting. A larger setting acts only when ten exceptions
 * fall within that many seconds. A non-continuable exception closes unless a restart is due.
 */
#include "crash/capture/exception_decision.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

// A fixed current time in seconds, so every case measures spreads against the same clock.
constexpr int64_t kNow = 13'000'000'000;

// Ten exceptions, the oldest spreadSeconds ago.
TExceptionTimes TenWithin(int64_t spreadSeconds) {
  TExceptionTimes times{};
  // times[i] is kNow minus spreadSeconds*i/9, so index 0 is now and index 9 is exactly
  // spreadSeconds ago. A spread of 59 lies inside an AutoClose of 60, while 61 lies outside it.
  for (size_t i = 0; i < times.size(); ++i) times[i] = kNow - spreadSeconds * static_cast<int64_t>(i) / 9;
  return times;
}

TExceptionTimes JustOne() {
  TExceptionTimes times{};
  // The other nine times stay zero. The "nine are not ten" case shows that a zero time does not
  // count as an exception.
  times[0] = kNow;
  return times;
}

TEST(ExceptionDecisionTest, AutomaticDecision) {
  struct TCase {
    const char* Label;
    bool CanContinue;
    uint32_t AutoClose;
    uint32_t AutoRestart;
    TExceptionTimes Times;
    TAfterException Expected;
  };
  const TCase cases[] = {
      {"both off, continuable: goes on", true, 0, 0, JustOne(), TAfterException::Continue},
      {"both off, not continuable: closes", false, 0, 0, JustOne(), TAfterException::Close},
      {"AutoClose 1 closes even a continuable one", true, 1, 0, JustOne(), TAfterException::Close},
      {"AutoRestart 1 restarts a continuable one", true, 0, 1, JustOne(), TAfterException::Restart},
      {"AutoRestart 1 restarts a not continuable one", false, 0, 1, JustOne(), TAfterException::Restart},
      {"close wins over restart", false, 1, 1, JustOne(), TAfterException::Close},
      {"ten within AutoClose seconds close", true, 60, 0, TenWithin(59), TAfterException::Close},
      {"ten spread wider do not", true, 60, 0, TenWithin(61), TAfterException::Continue},
      {"nine are not ten", true, 60, 0, [] { auto t = TenWithin(5); t[9] = 0; return t; }(), TAfterException::Continue},
      {"ten within AutoRestart seconds restart", true, 0, 60, TenWithin(30), TAfterException::Restart},
      {"not continuable, restart not yet due: closes", false, 0, 60, JustOne(), TAfterException::Close},
  };
  for (const TCase& c : cases) {
    TDecisionFacts facts;
    facts.CanContinue = c.CanContinue;
    facts.AutoClose = c.AutoClose;
    facts.AutoRestart = c.AutoRestart;
    facts.Times = c.Times;
    facts.Now = kNow;
    EXPECT_EQ(AutomaticDecision(facts), c.Expected) << c.Label;
  }
}

}  // namespace
}  // namespace palvetta
