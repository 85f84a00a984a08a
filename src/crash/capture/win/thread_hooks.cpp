#include "crash/capture/win/thread_hooks.h"

#include <windows.h>

#include "crash/process/win/import_patch.h"
#include "crash/process/win/process_facts.h"
#include "crash/process/win/thread_names.h"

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

HANDLE WINAPI HookedCreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE routine,
                                 LPVOID parameter, DWORD flags, LPDWORD threadIdOut) {
  const void* creator = __builtin_return_address(0);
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
  PatchAllImports(ListLoadedModules(), reinterpret_cast<const void*>(gOriginal),
                  reinterpret_cast<const void*>(&HookedCreateThread));
  gTracking = true;
  return true;
}

void RemoveThreadHooks() {
  if (!gOriginal) return;
  gTracking = false;
  PatchAllImports(ListLoadedModules(), reinterpret_cast<const void*>(&HookedCreateThread),
                  reinterpret_cast<const void*>(gOriginal));
  gOriginal = nullptr;
}

}  // namespace palvetta

// The loader calls the program's TLS callbacks for every thread that ends; the linker
// gathers them from the .CRT$XL sections in order.
extern "C" __attribute__((section(".CRT$XLP"), used)) const PIMAGE_TLS_CALLBACK palvetta_thread_tls_callback =
    palvetta::ThreadTlsCallback;
