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

// One thread at a time changes the reserve, and none waits for another: the thread that
// holds the lock may be paused by the report of the thread that wants it, or be that
// thread itself, faulting in the middle of a change. A thread that finds the lock taken
// leaves the reserve as it is: a crashed thread then goes on without its memory.
class TReserveLock {
 public:
  TReserveLock() noexcept : FHeld(TryAcquireSRWLockExclusive(&gLock) != FALSE) {}
  ~TReserveLock() {
    if (FHeld) ReleaseSRWLockExclusive(&gLock);
  }
  TReserveLock(const TReserveLock&) = delete;
  TReserveLock& operator=(const TReserveLock&) = delete;
  bool Held() const noexcept { return FHeld; }

 private:
  const bool FHeld;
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
