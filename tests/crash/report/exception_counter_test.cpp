/*
 * Checks that NextExceptionNumber, called 8000 times from eight threads at once, hands out each
 * number once. The numbers must leave no gap after the one taken before the threads started.
 */
#include "crash/report/exception_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace palvetta {
namespace {

// Threads crashing at once each get a number of their own.
TEST(ExceptionCounter, NumbersFromManyThreadsAreDistinctAndConsecutive) {
  const int64_t first = NextExceptionNumber();
  constexpr int kThreads = 8;
  constexpr int kEach = 1000;
  std::vector<std::vector<int64_t>> taken(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&taken, t] {
      for (int i = 0; i < kEach; ++i) taken[t].push_back(NextExceptionNumber());
    });
  }
  for (auto& thread : threads) thread.join();
  std::vector<int64_t> all;
  for (const auto& numbers : taken) all.insert(all.end(), numbers.begin(), numbers.end());
  std::sort(all.begin(), all.end());
  // Sorted, the numbers must run exactly from first + 1 to first + 8000, which holds only while
  // nothing else calls NextExceptionNumber.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], first + 1 + static_cast<int64_t>(i));
}

}  // namespace
}  // namespace palvetta
