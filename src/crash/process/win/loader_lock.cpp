/*
 * Tells whether the loader lock or the process environment block's fast lock is held by reading
 * each lock's count straight from the critical section the PEB points to, and waits up to a
 * timeout for both to be free. Interpreting the count depends on which count layout the system
 * uses, which is found once by testing a fresh critical section. TLoaderLockHold takes the loader
 * lock itself by polling TryEnterCriticalSection and leaves it in its destructor. Once
 * SetOwnModuleUnloading(true) is called, LoaderLockBusy answers busy at once.
 */
#include "crash/process/win/loader_lock.h"

#include <winternl.h>

#include <cstdint>

namespace palvetta {
namespace {

// x64 process environment block.
constexpr size_t kFastPebLock = 0x38;
constexpr size_t kLoaderLock = 0x110;
constexpr DWORD kPollMs = 10;

bool gUnloading = false;

// Newer systems keep "free" in bit 0 of the lock count; older ones count waiters from
// -1 (free). Entering a fresh critical section tells which.
bool NewLockCountLayout() {
  // Found once and cached: the old layout goes from -1 to 0 when entered, while the new one leaves
  // a nonzero count.
  static const bool layout = [] {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    const bool isNew = section.LockCount != 0;
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
    return isNew;
  }();
  return layout;
}

bool IsHeld(const CRITICAL_SECTION* section) {
  if (!section) return false;
  const LONG count = *static_cast<const volatile LONG*>(&section->LockCount);
  // New layout: bit 0 clear means held. Old layout: -1 is free, and 0 or more means held.
  return NewLockCountLayout() ? (count & 1) == 0 : count >= 0;
}

const CRITICAL_SECTION* PebLock(size_t offset) {
  const auto* peb = reinterpret_cast<const uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
  // Each offset holds a pointer to a critical section in the process environment block; a null
  // pointer reads as not held.
  return peb ? *reinterpret_cast<const CRITICAL_SECTION* const*>(peb + offset) : nullptr;
}

bool LoaderLocksHeld() { return IsHeld(PebLock(kLoaderLock)) || IsHeld(PebLock(kFastPebLock)); }

}  // namespace

bool LoaderLockBusy(DWORD timeoutMs) {
  if (gUnloading) return true;
  const DWORD start = GetTickCount();
  bool busy = LoaderLocksHeld();
  // The unsigned difference stays right when GetTickCount wraps around; with a timeout of 0 the
  // check is made only once.
  while (busy && GetTickCount() - start < timeoutMs) {
    Sleep(kPollMs);
    busy = LoaderLocksHeld();
  }
  return busy;
}

void SetOwnModuleUnloading(bool unloading) { gUnloading = unloading; }

bool TLoaderLockHold::Take(DWORD timeoutMs) noexcept {
  // Taking the lock again is a no-op, so a second Take on the same object never enters the lock
  // twice.
  if (FLock) return true;
  auto* lock = const_cast<CRITICAL_SECTION*>(PebLock(kLoaderLock));
  if (!lock) return false;
  const DWORD start = GetTickCount();
  // Polling with a timeout keeps this thread from blocking forever behind an owner that never
  // leaves, such as a thread that crashed inside the loader.
  while (!TryEnterCriticalSection(lock)) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(1);
  }
  FLock = lock;
  return true;
}

TLoaderLockHold::~TLoaderLockHold() {
  if (FLock) LeaveCriticalSection(FLock);
}

}  // namespace palvetta
