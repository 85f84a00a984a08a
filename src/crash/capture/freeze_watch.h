#pragma once
// The freeze watcher's count: the main thread is asked to answer once per interval, and
// the tenth unanswered interval in a row (about the freeze time-out) is a freeze. After
// each freeze the interval grows by half, so that a thread that stays blocked is
// reported less and less often; an answer brings the first interval back.

#include <atomic>
#include <cstdint>

namespace palvetta {

class TFreezeCount {
 public:
  static constexpr int kMissesPerFreeze = 10;

  explicit TFreezeCount(uint32_t freezeTimeoutMs) noexcept;

  uint32_t IntervalMs() const noexcept { return FIntervalMs.load(); }
  int Misses() const noexcept { return FMisses.load(); }

  // An interval without an answer; true when it makes a freeze to report (the count
  // then starts again and the interval grows).
  bool Missed() noexcept;
  void Answered() noexcept;
  // Exception handling began or ended: what was missed meanwhile does not count.
  void ForgetMisses() noexcept { FMisses = 0; }

 private:
  uint32_t FFirstIntervalMs;
  std::atomic<uint32_t> FIntervalMs;
  std::atomic<int> FMisses{0};
};

}  // namespace palvetta
