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

// The crashed thread that gives the reserve back. It exists before the rebuilder is
// stopped, as a crashed thread does: making a thread needs memory for its stack, which
// waits for the system's own lock that a thread stopped in VirtualAlloc may hold.
struct TReleaser {
  HANDLE Go = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE Done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<bool> Quit{false};
};

DWORD WINAPI Releaser(void* parameter) {
  auto& releaser = *static_cast<TReleaser*>(parameter);
  for (;;) {
    WaitForSingleObject(releaser.Go, INFINITE);
    if (releaser.Quit) return 0;
    ReleaseEmergencyReserve();
    SetEvent(releaser.Done);
  }
}

// The rebuilding thread is stopped wherever it is, as the report of a crashed thread
// pauses the program's threads; the crashed thread's release must return all the same.
// Stopped with part of the reserve made, the rebuilder is in the middle of a change and
// holds the lock: the release then leaves the reserve as it is.
TEST(EmergencyReserve, AReleaseNeverWaitsForAThreadThatIsChangingTheReserve) {
  constexpr DWORD kPromptMs = 10000;
  gStop = false;
  TReleaser releaser;
  ASSERT_TRUE(releaser.Go && releaser.Done);
  HANDLE releaserThread = CreateThread(nullptr, 0, &Releaser, &releaser, 0, nullptr);
  ASSERT_TRUE(releaserThread);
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
    SetEvent(releaser.Go);
    const bool returned = WaitForSingleObject(releaser.Done, kPromptMs) == WAIT_OBJECT_0;
    EXPECT_TRUE(returned) << "round " << round << ": the release waited, " << before << " bytes held";
    if (inAChange) {
      ++stoppedInAChange;
      if (returned) {
        EXPECT_EQ(EmergencyReserveBytes(), before) << "round " << round;
      }
    }
    ResumeThread(rebuilder);
    if (!returned) {
      WaitForSingleObject(releaser.Done, INFINITE);
      break;
    }
  }
  gStop = true;
  WaitForSingleObject(rebuilder, INFINITE);
  CloseHandle(rebuilder);
  releaser.Quit = true;
  SetEvent(releaser.Go);
  WaitForSingleObject(releaserThread, INFINITE);
  CloseHandle(releaserThread);
  CloseHandle(releaser.Go);
  CloseHandle(releaser.Done);
  ReleaseEmergencyReserve();
  EXPECT_GT(stoppedInAChange, 0) << "the rebuilder was never stopped in the middle of a change";
}

}  // namespace
}  // namespace palvetta
