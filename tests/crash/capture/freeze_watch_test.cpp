/*
 * Checks the freeze counter: a freeze is reported on the miss that brings the time waited up to
 * the time-out, and each later freeze waits half as long again. WaitForFreeze drives the counter
 * one interval at a time and adds up the time it waited.
 */
#include "crash/capture/freeze_watch.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

// Misses until the count reports a freeze; the total time waited for it.
uint64_t WaitForFreeze(TFreezeCount& count) {
  uint64_t waited = 0;
  for (int i = 1; i <= 100; ++i) {
    waited += count.IntervalMs();
    if (count.Missed()) {
      EXPECT_EQ(i, TFreezeCount::kMissesPerFreeze);
      return waited;
    }
  }
  ADD_FAILURE() << "no freeze";
  return waited;
}

TEST(FreezeWatchTest, FreezesComeAfterTheTimeOutThenEachHalfAgainLater) {
  TFreezeCount count(2000);
  EXPECT_EQ(count.IntervalMs(), 200u);
  EXPECT_EQ(WaitForFreeze(count), 2000u);
  // After the first freeze the interval grows from 200 to 300 ms, so ten misses make 3000; then
  // 450 ms makes 4500.
  EXPECT_EQ(WaitForFreeze(count), 3000u);
  EXPECT_EQ(WaitForFreeze(count), 4500u);
  EXPECT_EQ(count.Misses(), 0);
}

TEST(FreezeWatchTest, AnAnswerOrExceptionHandlingStartsTheCountAgain) {
  TFreezeCount count(60000);
  WaitForFreeze(count);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(count.Missed());
  // An answer puts the interval back to a tenth of the time-out, 6000 ms, so the next freeze again
  // takes the whole 60000.
  count.Answered();
  EXPECT_EQ(count.IntervalMs(), 6000u);
  EXPECT_EQ(WaitForFreeze(count), 60000u);
  for (int i = 0; i < 9; ++i) count.Missed();
  count.ForgetMisses();
  EXPECT_FALSE(count.Missed());
  EXPECT_EQ(count.Misses(), 1);
}

TEST(FreezeWatchTest, IntervalsStayUsableAtTheExtremes) {
  TFreezeCount tiny(5);
  // A tenth of 5 rounds down to 0, and the test expects 1 instead.
  EXPECT_EQ(tiny.IntervalMs(), 1u);
  TFreezeCount huge(0xFFFFFFFFu);
  for (int i = 0; i < 10; ++i) WaitForFreeze(huge);
  EXPECT_GE(huge.IntervalMs(), 0xFFFFFFFFu / 10);
}

}  // namespace
}  // namespace palvetta
