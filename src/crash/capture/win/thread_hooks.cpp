#include "crash/capture/win/thread_hooks.h"

#include <pthread.h>
#include <windows.h>

#include "crash/capture/win/frame_unwind.h"
#include "crash/process/win/import_patch.h"
#include "crash/process/win/process_facts.h"
#include "crash/process/win/thread_names.h"

// std::thread's start in the C++ run time (libstdc++), by its linker name: the routine is
// not the program's to name.
extern "C" void StdThreadStart() __asm__("_ZNSt6thread15_M_start_threadESt10unique_ptrINS_6_StateESt14default_deleteIS1_EEPFvvE");

namespace palvetta {
namespace {

using TCreateThread = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD);

TCreateThread gOriginal = nullptr;
volatile bool gTracking = false;

struct TThreadStart {
  LPTHREAD_START_ROUTINE Routine;
  void* Parameter;
};

void ForgetThread(DWORD threadId) { SetThreadEntry(threadId, nullptr, u"", 0, nullptr, u""); }

DWORD WINAPI ThreadTrampoline(void* parameter) {
  const TThreadStart start = *static_cast<TThreadStart*>(parameter);
  HeapFree(GetProcessHeap(), 0, parameter);
  const DWORD result = start.Routine(start.Parameter);
  ForgetThread(GetCurrentThreadId());
  return result;
}

// The start of the function that holds the address; 0 when no unwind data covers it.
uint64_t FunctionStart(uint64_t address) noexcept {
  DWORD64 imageBase = 0;
  const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(address, &imageBase, nullptr);
  return function ? imageBase + function->BeginAddress : 0;
}

// The run time's routines that start a thread for the program: the C run time's
// (_beginthreadex, _beginthread: any code of its library), the POSIX threads' create and
// std::thread's start, both linked into the program.
bool InRunTimeThreadStart(uint64_t address) noexcept {
  const HMODULE module = ModuleOfAddress(address);
  if (module && (module == GetModuleHandleW(L"msvcrt.dll") || module == GetModuleHandleW(L"ucrtbase.dll"))) {
    return true;
  }
  const uint64_t start = FunctionStart(address);
  return start != 0 && (start == FunctionStart(reinterpret_cast<uint64_t>(&pthread_create)) ||
                        start == FunctionStart(reinterpret_cast<uint64_t>(&StdThreadStart)));
}

// The code that asked for the thread: the caller of CreateThread, past the run time's
// thread-start routines when the program asked the run time (std::thread,
// _beginthreadex). Called by the hook itself; fallback when the frames cannot be walked.
__attribute__((noinline)) const void* ThreadCreator(const void* fallback) noexcept {
  CONTEXT context;
  RtlCaptureContext(&context);
  // Out of this function and the hook.
  if (!UnwindFrames(context, 2)) return fallback;
  for (int frame = 0; frame < 8 && InRunTimeThreadStart(context.Rip); ++frame) {
    if (!UnwindFrames(context, 1)) return fallback;
  }
  return reinterpret_cast<const void*>(context.Rip);
}

HANDLE WINAPI HookedCreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE routine,
                                 LPVOID parameter, DWORD flags, LPDWORD threadIdOut) {
  const void* creator = ThreadCreator(__builtin_return_address(0));
  auto* start = static_cast<TThreadStart*>(HeapAlloc(GetProcessHeap(), 0, sizeof(TThreadStart)));
  if (!start) return gOriginal(security, stackSize, routine, parameter, flags, threadIdOut);
  *start = {routine, parameter};
  DWORD threadId = 0;
  SetLastError(0);
  const HANDLE thread = gOriginal(security, stackSize, ThreadTrampoline, start, flags, &threadId);
  if (!thread) {
    const DWORD error = GetLastError();
    HeapFree(GetProcessHeap(), 0, start);
    SetLastError(error);
    return nullptr;
  }
  SetThreadEntry(threadId, thread, u"", GetCurrentThreadId(), creator, u"");
  if (threadIdOut) *threadIdOut = threadId;
  return thread;
}

using TQueueUserWorkItem = BOOL(WINAPI*)(LPTHREAD_START_ROUTINE, PVOID, ULONG);
TQueueUserWorkItem gOriginalQueue = nullptr;

DWORD WINAPI WorkItemTrampoline(void* parameter) {
  const TThreadStart start = *static_cast<TThreadStart*>(parameter);
  HeapFree(GetProcessHeap(), 0, parameter);
  return start.Routine(start.Parameter);
}

// Work items run through the trampoline, as threads do.
BOOL WINAPI HookedQueueUserWorkItem(LPTHREAD_START_ROUTINE routine, PVOID context, ULONG flags) {
  auto* start = static_cast<TThreadStart*>(HeapAlloc(GetProcessHeap(), 0, sizeof(TThreadStart)));
  if (!start) return gOriginalQueue(routine, context, flags);
  *start = {routine, context};
  if (gOriginalQueue(WorkItemTrampoline, start, flags)) return TRUE;
  const DWORD error = GetLastError();
  HeapFree(GetProcessHeap(), 0, start);
  SetLastError(error);
  return FALSE;
}

void NTAPI ThreadTlsCallback(void*, DWORD reason, void*) {
  if (reason != DLL_THREAD_DETACH || !gTracking) return;
  ForgetThread(GetCurrentThreadId());
}

}  // namespace

bool InstallThreadHooks() {
  if (gOriginal) return true;
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  gOriginal = kernel ? reinterpret_cast<TCreateThread>(reinterpret_cast<void*>(GetProcAddress(kernel, "CreateThread")))
                     : nullptr;
  if (!gOriginal) return false;
  const TDAModule modules = ListLoadedModules();
  PatchAllImports(modules, reinterpret_cast<const void*>(gOriginal), reinterpret_cast<const void*>(&HookedCreateThread));
  gOriginalQueue = reinterpret_cast<TQueueUserWorkItem>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "QueueUserWorkItem")));
  if (gOriginalQueue) {
    PatchAllImports(modules, reinterpret_cast<const void*>(gOriginalQueue),
                    reinterpret_cast<const void*>(&HookedQueueUserWorkItem));
  }
  gTracking = true;
  return true;
}

void RemoveThreadHooks() {
  if (!gOriginal) return;
  gTracking = false;
  const TDAModule modules = ListLoadedModules();
  PatchAllImports(modules, reinterpret_cast<const void*>(&HookedCreateThread), reinterpret_cast<const void*>(gOriginal));
  if (gOriginalQueue) {
    PatchAllImports(modules, reinterpret_cast<const void*>(&HookedQueueUserWorkItem),
                    reinterpret_cast<const void*>(gOriginalQueue));
  }
  gOriginal = nullptr;
  gOriginalQueue = nullptr;
}

}  // namespace palvetta

// The loader calls the program's TLS callbacks for every thread that ends; the linker
// gathers them from the .CRT$XL sections in order.
extern "C" __attribute__((section(".CRT$XLP"), used)) const PIMAGE_TLS_CALLBACK palvetta_thread_tls_callback =
    palvetta::ThreadTlsCallback;
