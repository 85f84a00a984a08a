// The hooks catch real faults on worker threads and hand them to the sink, here a
// recorder; the flow (which would show, save and decide) is not part of this program.

#include <pthread.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "crash/capture/win/caught_sink.h"
#include "crash/capture/win/thread_hooks.h"
#include "crash/capture/win/throw_records.h"
#include "crash/capture/win/unhandled_filter.h"
#include "crash/capture/win/vectored_handler.h"
#include "crash/process/os_exceptions.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/thread_names.h"

namespace palvetta {
namespace {

// What the sink saw, copied: the pointers it got live only while it runs.
struct TSeen {
  int Count = 0;
  std::string TypeName;
  DWORD Code = 0;
  bool HasRecord = false;
  uint64_t Rip = 0;
  uint64_t Rsp = 0;
  const void* Address = nullptr;
  TExceptSource Source = esManual;
  bool CanContinue = false;
  DWORD ThreadId = 0;
  std::string Message;
  size_t PreparedCount = 0;
};
TSeen gSeen;

// Copies every field at once, because the sink is told of each catch only through this call. A
// ThreadId of 0 is replaced by the id of the thread running the sink.
void Record(const TCaughtException& caught) noexcept {
  ++gSeen.Count;
  gSeen.TypeName = caught.ObjectType ? caught.ObjectType->name() : "";
  gSeen.HasRecord = caught.Record != nullptr;
  gSeen.Code = caught.Record ? caught.Record->ExceptionCode : 0;
  gSeen.Rip = caught.Context ? caught.Context->Rip : 0;
  gSeen.Rsp = caught.Context ? caught.Context->Rsp : 0;
  gSeen.Address = caught.Address;
  gSeen.Source = caught.Source;
  gSeen.CanContinue = caught.CanContinue;
  gSeen.ThreadId = caught.ThreadId ? caught.ThreadId : GetCurrentThreadId();
  gSeen.PreparedCount = caught.PreparedCount;
  // The message is read only when the type is exactly std::logic_error, since only then is the
  // cast of Object known to be right. A derived type leaves Message empty.
  if (caught.ObjectType && *caught.ObjectType == typeid(std::logic_error)) {
    gSeen.Message = static_cast<const std::logic_error*>(caught.Object)->what();
  }
}

// Looks up the unwind entry for the address and returns the absolute start of the function holding
// it, or 0 when no entry covers it. Tests compare this with a routine's address, so Rip only has
// to fall anywhere inside that routine.
DWORD64 FunctionStart(uint64_t address) {
  DWORD64 imageBase = 0;
  const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(address, &imageBase, nullptr);
  return function ? imageBase + function->BeginAddress : 0;
}

class Hooks : public ::testing::Test {
 protected:
  // Thread ids and names are set up before the sink, recording and hooks are installed, and
  // teardown removes them in the reverse order.
  static void SetUpTestSuite() {
    FindMainThreadId();
    ASSERT_TRUE(AttachThreadNames());
    SetCaughtExceptionSink(&Record);
    SetThrowRecording(true);
    ASSERT_TRUE(InstallVectoredHandler());
    InstallUnhandledFilter();
    ASSERT_TRUE(InstallThreadHooks());
  }
  static void TearDownTestSuite() {
    RemoveThreadHooks();
    RemoveUnhandledFilter();
    RemoveVectoredHandler();
    SetThrowRecording(false);
    SetCaughtExceptionSink(nullptr);
    DetachThreadNames();
  }
  // Resets the record so each test's Count holds only the sink calls made during that test.
  void SetUp() override { gSeen = TSeen(); }

  // Runs the routine on a thread of its own (made with the system's CreateThread, which
  // puts no catch of its own around it); its exit code.
  static DWORD RunWorker(LPTHREAD_START_ROUTINE routine, DWORD* threadId = nullptr) {
    DWORD id = 0;
    const HANDLE thread = CreateThread(nullptr, 0, routine, nullptr, 0, &id);
    EXPECT_NE(thread, nullptr);
    // The 20-second bound turns a hung worker into a failed expectation instead of a blocked test
    // run.
    EXPECT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    DWORD code = 0;
    // A thread ended by an exception nobody caught has that exception's code as its exit code,
    // which the tests check.
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    if (threadId) *threadId = id;
    return code;
  }
};

// Being volatile, the pointer and the store through it cannot be folded away, so the write faults
// at run time.
volatile int* volatile gBadAddress = reinterpret_cast<int*>(0x10);

// noinline keeps the faulting store in this routine's own body, which the Rip check at the end of
// the next test depends on.
__attribute__((noinline)) DWORD WINAPI WriteToBadAddress(void*) {
  *gBadAddress = 1;
  return 0;
}

TEST_F(Hooks, WorkerAccessViolationIsHandedOnAndEndsTheThreadWithItsCode) {
  DWORD worker = 0;
  EXPECT_EQ(RunWorker(WriteToBadAddress, &worker), kAccessViolationCode);
  ASSERT_EQ(gSeen.Count, 1);
  EXPECT_EQ(gSeen.TypeName, typeid(EAccessViolation).name());
  EXPECT_TRUE(gSeen.HasRecord);
  EXPECT_EQ(gSeen.Code, kAccessViolationCode);
  EXPECT_EQ(gSeen.Source, esUnhandledFilter);
  EXPECT_TRUE(gSeen.CanContinue);
  EXPECT_EQ(gSeen.ThreadId, worker);
  EXPECT_EQ(FunctionStart(gSeen.Rip), reinterpret_cast<DWORD64>(&WriteToBadAddress));
}

// noinline keeps the throw in a function of its own, so the thrower recorded for it can be matched
// by FunctionStart.
__attribute__((noinline)) void ThrowLogicError() { throw std::logic_error("nobody catches this"); }

DWORD WINAPI ThrowUncaught(void*) {
  ThrowLogicError();
  return 0;
}

TEST_F(Hooks, UncaughtThrowOnAWorkerComesWithItsObjectAndThrower) {
  EXPECT_EQ(RunWorker(ThrowUncaught), kGccCxxExceptionCode);
  ASSERT_EQ(gSeen.Count, 1);
  EXPECT_EQ(gSeen.TypeName, typeid(std::logic_error).name());
  EXPECT_EQ(gSeen.Message, "nobody catches this");
  // A C++ throw reaches the sink with no system record, yet Rip and Address both give the
  // thrower's location.
  EXPECT_FALSE(gSeen.HasRecord);
  EXPECT_EQ(FunctionStart(gSeen.Rip), reinterpret_cast<DWORD64>(&ThrowLogicError));
  EXPECT_EQ(reinterpret_cast<uint64_t>(gSeen.Address), gSeen.Rip);
  EXPECT_GT(gSeen.PreparedCount, 0u);
}

DWORD WINAPI RaiseUnknownCode(void*) {
  RaiseException(0xE0123456, 0, 0, nullptr);
  return 0;
}

TEST_F(Hooks, UnknownCodeIsAnExternalException) {
  // A code the hooks do not know is still handed on, as EExternalException with its code kept.
  EXPECT_EQ(RunWorker(RaiseUnknownCode), 0xE0123456);
  ASSERT_EQ(gSeen.Count, 1);
  EXPECT_EQ(gSeen.TypeName, typeid(EExternalException).name());
  EXPECT_EQ(gSeen.Code, 0xE0123456);
}

// Deeper than any stack: the depth limit only keeps the compiler from calling it endless.
volatile int gDepthLimit = 1 << 30;

// Each frame takes 512 bytes of stack, and the addition after the call keeps it from becoming a
// tail call, so the recursion uses up the stack.
__attribute__((noinline)) int Recurse(int depth) {
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  if (depth == gDepthLimit) return 0;
  return Recurse(depth + 1) + pad[0];
}

DWORD WINAPI OverflowStack(void*) { return static_cast<DWORD>(Recurse(0)); }

TEST_F(Hooks, WorkerStackOverflowIsRelayedWithTheOverflowedThreadsContext) {
  DWORD worker = 0;
  EXPECT_EQ(RunWorker(OverflowStack, &worker), kStackOverflowCode);
  ASSERT_EQ(gSeen.Count, 1);
  EXPECT_EQ(gSeen.TypeName, typeid(EStackOverflow).name());
  EXPECT_EQ(gSeen.Code, kStackOverflowCode);
  EXPECT_EQ(gSeen.ThreadId, worker);
  EXPECT_TRUE(gSeen.CanContinue);
  // A nonzero Rsp shows that a context was still captured for the overflowed thread.
  EXPECT_NE(gSeen.Rsp, 0u);
}

TEST_F(Hooks, ThreadNamingExceptionNamesTheThreadAndGoesOn) {
  std::thread worker([] {
    // The name is passed as UTF-8 bytes and read back as UTF-16.
    const char name[] = "worker \xC3\xA4";  // UTF-8
    // A 64-bit raiser's record: type, name, id -1 (this thread) with flags 0.
    const ULONG_PTR parameters[3] = {0x1000, reinterpret_cast<ULONG_PTR>(name), 0xFFFFFFFF};
    // The naming exception is handled and execution continues past it, so the next line runs and
    // the sink is never called.
    RaiseException(kThreadNamingCode, 0, 3, parameters);
    EXPECT_EQ(RegisteredThreadName(GetCurrentThreadId()), u"worker \u00e4");
  });
  worker.join();
  EXPECT_EQ(gSeen.Count, 0);
}

HMODULE ModuleHolding(uint64_t address) {
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT takes no reference to the module, so no FreeLibrary call is needed
  // afterwards.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(address), &module);
  return module;
}

// Started through std::thread, whose run time (the C run time's _beginthreadex among it)
// calls CreateThread for it: the creator is the program's code that made the std::thread,
// not the run time.
TEST_F(Hooks, NewThreadsAreRegisteredWithTheirCreatorUntilTheyEnd) {
  DWORD workerId = 0;
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    workerId = GetCurrentThreadId();
    SetEvent(started);
    WaitForSingleObject(release, 10000);
  });
  WaitForSingleObject(started, 10000);
  // The worker blocks on release while this runs, so its entry is still registered.
  const TThreadCaption running = ThreadCaption(workerId, true);
  EXPECT_EQ(running.CreatorThreadId, GetCurrentThreadId());
  EXPECT_EQ(ModuleHolding(reinterpret_cast<uint64_t>(running.CreatorAddress)), GetModuleHandleW(nullptr));
  // The creator address must not lie inside pthread_create; it has to point at the code that made
  // the std::thread.
  EXPECT_NE(FunctionStart(reinterpret_cast<uint64_t>(running.CreatorAddress)),
            FunctionStart(reinterpret_cast<uint64_t>(&pthread_create)));
  SetEvent(release);
  worker.join();
  // Once the thread has ended, its entry is gone and the creator id reads as 0.
  EXPECT_EQ(ThreadCaption(workerId, true).CreatorThreadId, 0u);
  CloseHandle(started);
  CloseHandle(release);
}

struct TWorkItem {
  uint64_t Caller = 0;
  int Parameter = 0;
  HANDLE Done = nullptr;
};

DWORD WINAPI NoteWorkItemsCaller(void* parameter) {
  auto* item = static_cast<TWorkItem*>(parameter);
  // The return address of this routine is the code that called it; the test expects that code to
  // lie in the main module.
  item->Caller = reinterpret_cast<uint64_t>(__builtin_extract_return_addr(__builtin_return_address(0)));
  item->Parameter = 42;
  SetEvent(item->Done);
  return 0;
}

// The system's pool calls a work item's routine through the reporter's trampoline, which
// hands it its parameter.
TEST_F(Hooks, WorkItemsRunThroughTheReportersTrampoline) {
  TWorkItem item;
  item.Done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(QueueUserWorkItem(&NoteWorkItemsCaller, &item, WT_EXECUTEDEFAULT));
  ASSERT_EQ(WaitForSingleObject(item.Done, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(item.Parameter, 42);
  EXPECT_EQ(ModuleHolding(item.Caller), GetModuleHandleW(nullptr));
  CloseHandle(item.Done);
}

DWORD WINAPI NameSelfAndExit(void*) {
  SetThreadName(GetCurrentThreadId(), u"leaves by ExitThread");
  // ExitThread ends the thread without returning, bypassing the routine's normal return path.
  ExitThread(7);
}

TEST_F(Hooks, AThreadThatEndsByExitThreadLeavesNoEntry) {
  DWORD worker = 0;
  EXPECT_EQ(RunWorker(NameSelfAndExit, &worker), 7u);
  // An empty name shows that the name set before ExitThread was dropped when the thread ended.
  EXPECT_EQ(RegisteredThreadName(worker), u"");
}

}  // namespace
}  // namespace palvetta
