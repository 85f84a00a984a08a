#include "crash/capture/win/old_instance.h"

#include <gtest/gtest.h>

#include "crash/process/exception_times.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/restart_record.h"

namespace palvetta {
namespace {

// A stand-in for the crashed predecessor: this program, suspended, so it never ends on
// its own.
PROCESS_INFORMATION StartSuspendedTwin() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring commandLine = L"\"" + std::wstring(path) + L"\" --gtest_list_tests";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &startup, &process));
  return process;
}

// The mapping the predecessor leaves for this process, as the restart writes it.
HANDLE LeaveRestartRecord(DWORD oldProcessId, const TExceptionTimes& times) {
  const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TRestartRecord),
                                            PerProcessObjectName(kRestartMappingPrefix, GetCurrentProcessId()).c_str());
  EXPECT_NE(mapping, nullptr);
  auto* record = static_cast<TRestartRecord*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), mapping, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
  *record = {oldProcessId, 0, reinterpret_cast<uint64_t>(copy), times};
  UnmapViewOfFile(record);
  return mapping;
}

TEST(OldInstance, NoRestartRecordMeansNoWait) { EXPECT_FALSE(AwaitOldInstance(10)); }

// A predecessor that does not end keeps the new instance waiting only for the time
// given; the exception times come over either way.
TEST(OldInstance, WaitForAHangingPredecessorIsBounded) {
  const PROCESS_INFORMATION twin = StartSuspendedTwin();
  const TExceptionTimes times = {110, 100, 90, 80, 70, 60, 50, 40, 30, 20};
  const HANDLE mapping = LeaveRestartRecord(twin.dwProcessId, times);
  const ULONGLONG before = GetTickCount64();
  EXPECT_TRUE(AwaitOldInstance(300));
  const ULONGLONG waited = GetTickCount64() - before;
  EXPECT_GE(waited, 250u);
  EXPECT_LT(waited, 5000u);
  EXPECT_EQ(ProcessExceptionTimes(), times);
  TerminateProcess(twin.hProcess, 0);
  CloseHandle(twin.hThread);
  CloseHandle(twin.hProcess);
  CloseHandle(mapping);
}

TEST(OldInstance, AnEndedPredecessorIsNotWaitedFor) {
  const PROCESS_INFORMATION twin = StartSuspendedTwin();
  TerminateProcess(twin.hProcess, 0);
  WaitForSingleObject(twin.hProcess, 5000);
  const HANDLE mapping = LeaveRestartRecord(twin.dwProcessId, {});
  const ULONGLONG before = GetTickCount64();
  EXPECT_TRUE(AwaitOldInstance(20000));
  EXPECT_LT(GetTickCount64() - before, 5000u);
  CloseHandle(twin.hThread);
  CloseHandle(twin.hProcess);
  CloseHandle(mapping);
}

}  // namespace
}  // namespace palvetta
