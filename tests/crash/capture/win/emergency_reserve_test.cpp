// The memory held back for the report: made, given back, and never waited for while
// another thread is changing it.

#include "crash/capture/win/emergency_reserve.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace palvetta {
namespace {

constexpr size_t kWholeReserve = 4 * 4 * 1024 * 1024 + 4 * 512 * 1024;

TEST(EmergencyReserve, IsMadeOnceAndGivenBackWhole) {
  ReleaseEmergencyReserve();
  EXPECT_EQ(EmergencyReserveBytes(), 0u);
  MakeEmergencyReserve();
  EXPECT_EQ(EmergencyReserveBytes(), kWholeReserve);
  MakeEmergencyReserve();  // held already: nothing more
  EXPECT_EQ(EmergencyReserveBytes(), kWholeReserve);
  ReleaseEmergencyReserve();
  EXPECT_EQ(EmergencyReserveBytes(), 0u);
}

std::atomic<bool> gStop{false};

DWORD WINAPI Rebuilder(void*) {
  while (!gStop) {
    MakeEmergencyReserve();
    ReleaseEmergencyReserve();
  }
  return 0;
}

DWORD WINAPI Releaser(void*) {
  ReleaseEmergencyReserve();
  return 0;
}

// The rebuilding thread is stopped wherever it is, as the report of a crashed thread
// pauses the program's threads; the crashed thread's release must return all the same.
// Stopped with part of the reserve made, the rebuilder is in the middle of a change and
// holds the lock: the release then leaves the reserve as it is.
TEST(EmergencyReserve, AReleaseNeverWaitsForAThreadThatIsChangingTheReserve) {
  constexpr DWORD kPromptMs = 10000;
  gStop = false;
  HANDLE rebuilder = CreateThread(nullptr, 0, &Rebuilder, nullptr, 0, nullptr);
  ASSERT_TRUE(rebuilder);
  int stoppedInAChange = 0;
  for (int round = 0; round < 400 && stoppedInAChange < 3; ++round) {
    Sleep(round % 3);
    SuspendThread(rebuilder);
    // Returns once the thread has really stopped.
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    GetThreadContext(rebuilder, &context);
    const size_t before = EmergencyReserveBytes();
    const bool inAChange = before != 0 && before != kWholeReserve;
    HANDLE releaser = CreateThread(nullptr, 0, &Releaser, nullptr, 0, nullptr);
    const bool returned = WaitForSingleObject(releaser, kPromptMs) == WAIT_OBJECT_0;
    EXPECT_TRUE(returned) << "round " << round << ": the release waited, " << before << " bytes held";
    if (inAChange) {
      ++stoppedInAChange;
      if (returned) {
        EXPECT_EQ(EmergencyReserveBytes(), before) << "round " << round;
      }
    }
    ResumeThread(rebuilder);
    WaitForSingleObject(releaser, INFINITE);
    CloseHandle(releaser);
    if (!returned) break;
  }
  gStop = true;
  WaitForSingleObject(rebuilder, INFINITE);
  CloseHandle(rebuilder);
  ReleaseEmergencyReserve();
  EXPECT_GT(stoppedInAChange, 0) << "the rebuilder was never stopped in the middle of a change";
}

}  // namespace
}  // namespace palvetta
