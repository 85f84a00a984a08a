#include "crash/capture/freeze_watch.h"

namespace palvetta {

TFreezeCount::TFreezeCount(uint32_t freezeTimeoutMs) noexcept
    : FFirstIntervalMs(freezeTimeoutMs / kMissesPerFreeze > 0 ? freezeTimeoutMs / kMissesPerFreeze : 1),
      FIntervalMs(FFirstIntervalMs) {}

bool TFreezeCount::Missed() noexcept {
  if (++FMisses < kMissesPerFreeze) return false;
  FMisses = 0;
  const uint32_t interval = FIntervalMs.load();
  const uint32_t grown = interval + interval / 2;
  // A watcher left blocked for days must not wrap around to a short interval.
  FIntervalMs = grown < interval ? interval : grown;
  return true;
}

void TFreezeCount::Answered() noexcept {
  FMisses = 0;
  FIntervalMs = FFirstIntervalMs;
}

}  // namespace palvetta
