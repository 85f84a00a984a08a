#include "crash/capture/win/runtime_error_hooks.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "crash/capture/win/caught_sink.h"
#include "crash/capture/win/frame_unwind.h"
#include "crash/disasm/win/safe_memory.h"
#include "crash/process/stackward_exception.h"
#include "crash/process/win/import_patch.h"
#include "crash/stack/call_site.h"

namespace palvetta {
namespace {

// The run times' own words for these errors.
constexpr char kAbortMessage[] = "abort() has been called";
constexpr char kInvalidParameterMessage[] = "Invalid parameter passed to a C run-time function";
constexpr char kPureVirtualMessage[] = "Pure virtual function call";

using TInvalidParameterHandler = void(__cdecl*)(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t);
using TSetInvalidParameterHandler = TInvalidParameterHandler(__cdecl*)(TInvalidParameterHandler);
using TSignalHandler = void(__cdecl*)(int);
using TSetSignal = TSignalHandler(__cdecl*)(int, TSignalHandler);
using TAbort = void(__cdecl*)();

struct TRunTime {
  const wchar_t* Name;
  HMODULE Module = nullptr;
  TAbort Abort = nullptr;
  TSetInvalidParameterHandler SetInvalidParameterHandler = nullptr;
  TInvalidParameterHandler PreviousInvalidParameterHandler = nullptr;
  TSetSignal SetSignal = nullptr;
  TSignalHandler PreviousSignalHandler = nullptr;
};
TRunTime gRunTimes[] = {{L"msvcrt.dll"}, {L"ucrtbase.dll"}};

// Made at start-up: nothing is allocated when the program ends.
std::unique_ptr<StackwardException> gAbortError;
std::unique_ptr<StackwardException> gInvalidParameterError;
std::unique_ptr<StackwardException> gPureVirtualError;
std::atomic<DWORD> gEndingThread{0};

bool InRunTime(uint64_t address) noexcept {
  const HMODULE module = ModuleOfAddress(address);
  if (!module) return false;
  for (const TRunTime& runTime : gRunTimes) {
    if (runTime.Module == module) return true;
  }
  return false;
}

// The context at the program's call of the hook that called the caller of this
// function: out of both, and out of the run times' own frames (an assert's abort, the
// function that found the invalid parameter), at the call instruction itself. A call of
// a routine that never returns may be a function's last instruction: its return address
// would name the next function.
__attribute__((noinline)) bool CaptureProgramCall(CONTEXT& context) noexcept {
  RtlCaptureContext(&context);
  if (!UnwindFrames(context, 3)) return false;
  for (int frame = 0; frame < 16 && InRunTime(context.Rip); ++frame) {
    if (!UnwindFrames(context, 1)) return false;
  }
  TCallSite site;
  if (FindCallEndingAt(TSafeReader(), context.Rip, site)) context.Rip = site.CallAddr;
  return true;
}

__attribute__((noinline)) void ReportRunTimeError(const StackwardException* error) noexcept {
  if (!error || !ClaimEndReport()) return;
  CONTEXT context;
  const bool located = CaptureProgramCall(context);
  TCaughtException caught;
  caught.Object = error;
  caught.ObjectType = &typeid(StackwardException);
  caught.Source = esRuntimeError;
  caught.CanContinue = false;
  if (located) {
    caught.Context = &context;
    caught.Address = reinterpret_cast<const void*>(context.Rip);
  }
  PassCaughtException(caught);
}

// Keeps a hook's call of ReportRunTimeError a real call, not a jump: its frame count
// assumes the hook's own frame.
#define PALVETTA_NO_TAIL_CALL() __asm__ volatile("" ::: "memory")

// One per run time: each goes on to its own run time's abort.
template <size_t Index>
[[noreturn]] __attribute__((noinline)) void __cdecl HookedAbort() {
  ReportRunTimeError(gAbortError.get());
  if (const TAbort original = gRunTimes[Index].Abort) original();
  std::_Exit(3);
}
constexpr TAbort kAbortHooks[] = {&HookedAbort<0>, &HookedAbort<1>};
static_assert(std::size(kAbortHooks) == std::size(gRunTimes));

__attribute__((noinline)) void __cdecl OnAbortSignal(int) {
  ReportRunTimeError(gAbortError.get());
  PALVETTA_NO_TAIL_CALL();
}

__attribute__((noinline)) void __cdecl OnInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned,
                                                          uintptr_t) {
  ReportRunTimeError(gInvalidParameterError.get());
  PALVETTA_NO_TAIL_CALL();
}

bool gInstalled = false;

}  // namespace

bool ClaimEndReport() noexcept {
  DWORD expected = 0;
  const DWORD self = GetCurrentThreadId();
  return gEndingThread.compare_exchange_strong(expected, self) || expected != self;
}

void InstallRunTimeErrorHooks() {
  if (gInstalled) return;
  gInstalled = true;
  gAbortError = std::make_unique<StackwardException>(kAbortMessage);
  gInvalidParameterError = std::make_unique<StackwardException>(kInvalidParameterMessage);
  gPureVirtualError = std::make_unique<StackwardException>(kPureVirtualMessage);
  const TDAModule modules = ListLoadedModules();
  for (size_t index = 0; index < std::size(gRunTimes); ++index) {
    TRunTime& runTime = gRunTimes[index];
    runTime.Module = GetModuleHandleW(runTime.Name);
    if (!runTime.Module) continue;
    runTime.Abort = reinterpret_cast<TAbort>(reinterpret_cast<void*>(GetProcAddress(runTime.Module, "abort")));
    if (runTime.Abort) {
      PatchAllImports(modules, reinterpret_cast<const void*>(runTime.Abort),
                      reinterpret_cast<const void*>(kAbortHooks[index]));
    }
    runTime.SetSignal = reinterpret_cast<TSetSignal>(reinterpret_cast<void*>(GetProcAddress(runTime.Module, "signal")));
    if (runTime.SetSignal) runTime.PreviousSignalHandler = runTime.SetSignal(SIGABRT, &OnAbortSignal);
    runTime.SetInvalidParameterHandler = reinterpret_cast<TSetInvalidParameterHandler>(
        reinterpret_cast<void*>(GetProcAddress(runTime.Module, "_set_invalid_parameter_handler")));
    if (runTime.SetInvalidParameterHandler) {
      runTime.PreviousInvalidParameterHandler = runTime.SetInvalidParameterHandler(&OnInvalidParameter);
    }
  }
}

void RemoveRunTimeErrorHooks() noexcept {
  if (!gInstalled) return;
  gInstalled = false;
  const TDAModule modules = ListLoadedModules();
  for (size_t index = 0; index < std::size(gRunTimes); ++index) {
    TRunTime& runTime = gRunTimes[index];
    if (!runTime.Module) continue;
    if (runTime.Abort) {
      PatchAllImports(modules, reinterpret_cast<const void*>(kAbortHooks[index]),
                      reinterpret_cast<const void*>(runTime.Abort));
    }
    if (runTime.SetSignal) runTime.SetSignal(SIGABRT, runTime.PreviousSignalHandler);
    if (runTime.SetInvalidParameterHandler) runTime.SetInvalidParameterHandler(runTime.PreviousInvalidParameterHandler);
    runTime = TRunTime{runTime.Name};
  }
}

}  // namespace palvetta

// Every pure virtual slot of the program's tables leads here (the linker's --wrap).
extern "C" {
[[noreturn]] void __real___cxa_pure_virtual();

[[noreturn]] __attribute__((noinline)) void __wrap___cxa_pure_virtual() {
  palvetta::ReportRunTimeError(palvetta::gPureVirtualError.get());
  __real___cxa_pure_virtual();
}
}
