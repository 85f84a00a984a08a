#include "crash/capture/win/emergency_reserve.h"

#include <windows.h>

#include <cstddef>

namespace palvetta {
namespace {

constexpr size_t kReservedCount = 4;
constexpr size_t kReservedSize = 4 * 1024 * 1024;
constexpr size_t kCommittedCount = 4;
constexpr size_t kCommittedSize = 512 * 1024;

void* gRanges[kReservedCount + kCommittedCount] = {};
SRWLOCK gLock = SRWLOCK_INIT;
volatile DWORD gOwner = 0;

// One thread at a time changes the reserve: a thread that needs it given back waits for
// one that is making it, or the crashed thread would go on without the memory. A thread
// that faults while it changes the reserve passes (the lock would wait for itself); the
// reserve then stays as the interrupted change left it.
class TReserveLock {
 public:
  TReserveLock() noexcept {
    if (gOwner == GetCurrentThreadId()) return;
    AcquireSRWLockExclusive(&gLock);
    gOwner = GetCurrentThreadId();
    FHeld = true;
  }
  ~TReserveLock() {
    if (!FHeld) return;
    gOwner = 0;
    ReleaseSRWLockExclusive(&gLock);
  }
  TReserveLock(const TReserveLock&) = delete;
  TReserveLock& operator=(const TReserveLock&) = delete;
  bool Held() const noexcept { return FHeld; }

 private:
  bool FHeld = false;
};

}  // namespace

void MakeEmergencyReserve() noexcept {
  const TReserveLock lock;
  if (!lock.Held()) return;
  for (size_t i = 0; i < kReservedCount + kCommittedCount; ++i) {
    if (gRanges[i]) continue;
    const bool reserved = i < kReservedCount;
    gRanges[i] = VirtualAlloc(nullptr, reserved ? kReservedSize : kCommittedSize,
                              reserved ? MEM_RESERVE : MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
  }
}

void ReleaseEmergencyReserve() noexcept {
  const TReserveLock lock;
  if (!lock.Held()) return;
  for (void*& range : gRanges) {
    if (range) VirtualFree(range, 0, MEM_RELEASE);
    range = nullptr;
  }
}

size_t EmergencyReserveBytes() noexcept {
  size_t bytes = 0;
  for (size_t i = 0; i < kReservedCount + kCommittedCount; ++i) {
    if (gRanges[i]) bytes += i < kReservedCount ? kReservedSize : kCommittedSize;
  }
  return bytes;
}

}  // namespace palvetta
