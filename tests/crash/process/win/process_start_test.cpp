#include "crash/process/win/process_start.h"

#include <gtest/gtest.h>

#include <thread>

namespace palvetta {
namespace {

TEST(ProcessStart, PerProcessNamesEndInTheLowerCaseHexId) {
  EXPECT_EQ(PerProcessObjectName(L"StackwardRestart", 0x1A2b), L"StackwardRestart$1a2b");
  EXPECT_EQ(PerProcessObjectName(L"X", 0), L"X$0");
}

// Asked first from a worker, the answer is still the process's first thread (the one
// running the tests), and every later asker gets the same answer from the mapping.
TEST(ProcessStart, MainThreadIsAgreedOnWhoeverAsksFirst) {
  DWORD fromWorker = 0;
  std::thread worker([&] { fromWorker = FindMainThreadId(); });
  worker.join();
  EXPECT_EQ(fromWorker, GetCurrentThreadId());
  EXPECT_EQ(MainThreadId(), GetCurrentThreadId());

  DWORD again = 0;
  std::thread second([&] { again = FindMainThreadId(); });
  second.join();
  EXPECT_EQ(again, GetCurrentThreadId());
}

TEST(ProcessStart, StartStampLiesInThePast) {
  RecordProgramStart();
  const int64_t start = ProgramStartMs();
  EXPECT_GT(start, 0);
  Sleep(20);
  EXPECT_GE(PerformanceMsNow() - start, 15);
}

}  // namespace
}  // namespace palvetta
