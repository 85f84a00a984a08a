// The memory held back for the report: made, given back, and given back whole when
// another thread is making it at that moment.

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

// Every second round rests outside a change, so that a busy machine's suspensions land
// both inside and outside one.
DWORD WINAPI Rebuilder(void*) {
  for (unsigned round = 0; !gStop; ++round) {
    MakeEmergencyReserve();
    ReleaseEmergencyReserve();
    if (round % 2) Sleep(1);
  }
  return 0;
}

DWORD WINAPI Releaser(void*) {
  ReleaseEmergencyReserve();
  return 0;
}

// The rebuilding thread is stopped wherever it is; a release that returns meanwhile must
// have given everything back, also what that thread was in the middle of making.
TEST(EmergencyReserve, AReleaseWaitsForAThreadThatIsChangingTheReserve) {
  gStop = false;
  HANDLE rebuilder = CreateThread(nullptr, 0, &Rebuilder, nullptr, 0, nullptr);
  ASSERT_TRUE(rebuilder);
  int returnedMeanwhile = 0;
  for (int round = 0; round < 60; ++round) {
    Sleep(3);
    SuspendThread(rebuilder);
    HANDLE releaser = CreateThread(nullptr, 0, &Releaser, nullptr, 0, nullptr);
    if (WaitForSingleObject(releaser, 50) == WAIT_OBJECT_0) {
      ++returnedMeanwhile;
      EXPECT_EQ(EmergencyReserveBytes(), 0u) << "round " << round;
    }
    ResumeThread(rebuilder);
    WaitForSingleObject(releaser, INFINITE);
    CloseHandle(releaser);
  }
  gStop = true;
  WaitForSingleObject(rebuilder, INFINITE);
  CloseHandle(rebuilder);
  ReleaseEmergencyReserve();
  // Stopped outside a change at least now and then.
  EXPECT_GT(returnedMeanwhile, 0);
}

}  // namespace
}  // namespace palvetta
