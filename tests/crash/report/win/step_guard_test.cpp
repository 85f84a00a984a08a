// A fault inside a guarded step ends that step only.
#include "crash/report/win/step_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace palvetta {
namespace {

// Through a volatile pointer, so that the compiler keeps the faulting write.
int* volatile gNowhere = nullptr;

TEST(StepGuard, FaultsAndThrowsEndTheStepAndTheCallerGoesOn) {
  int after = 0;
  TStepFault fault;
  EXPECT_FALSE(RunGuarded(
      [&] {
        *gNowhere = 1;
        after = 1;
      },
      &fault));
  EXPECT_EQ(after, 0);
  EXPECT_NE(fault.Address, 0u) << "the faulting instruction";

  fault.Address = 1;
  EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("step failed"); }, &fault));
  EXPECT_EQ(fault.Address, 0u);

  EXPECT_TRUE(RunGuarded([&] { after = 2; }));
  EXPECT_EQ(after, 2);
}

TEST(StepGuard, AnInnerFaultEndsOnlyTheInnerStep) {
  int steps = 0;
  EXPECT_TRUE(RunGuarded([&] {
    ++steps;
    EXPECT_FALSE(RunGuarded([] { *gNowhere = 2; }));
    ++steps;
    EXPECT_FALSE(RunGuarded([] { *gNowhere = 3; }));
    ++steps;
  }));
  EXPECT_EQ(steps, 3);
}

TEST(StepGuard, FaultsOutsideAGuardAreNotTaken) {
  // A fault on a thread without a guard goes to the handlers behind the guard's.
  static bool seen = false;
  PVOID handler = AddVectoredExceptionHandler(0, [](EXCEPTION_POINTERS* info) -> LONG {
    if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
    seen = true;
    // As if ExitThread(7) had been called: its stack aligned as at a call, with room for
    // the arguments.
    info->ContextRecord->Rsp = (info->ContextRecord->Rsp & ~DWORD64{15}) - 40;
    info->ContextRecord->Rip = reinterpret_cast<DWORD64>(&ExitThread);
    info->ContextRecord->Rcx = 7;
    return EXCEPTION_CONTINUE_EXECUTION;
  });
  RunGuarded([] {});  // the guard's handler is installed
  HANDLE thread = CreateThread(
      nullptr, 0, [](void*) -> DWORD {
        *gNowhere = 4;
        return 0;
      },
      nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  RemoveVectoredExceptionHandler(handler);
  EXPECT_TRUE(seen);
  EXPECT_EQ(code, 7u);
}

}  // namespace
}  // namespace palvetta
