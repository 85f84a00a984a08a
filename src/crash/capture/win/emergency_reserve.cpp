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
volatile LONG gBusy = 0;

// One thread at a time changes the reserve; the others skip, the reserve being one.
class TReserveTurn {
 public:
  TReserveTurn() noexcept : FHeld(InterlockedCompareExchange(&gBusy, 1, 0) == 0) {}
  ~TReserveTurn() {
    if (FHeld) InterlockedExchange(&gBusy, 0);
  }
  TReserveTurn(const TReserveTurn&) = delete;
  TReserveTurn& operator=(const TReserveTurn&) = delete;
  bool Held() const noexcept { return FHeld; }

 private:
  bool FHeld;
};

}  // namespace

void MakeEmergencyReserve() noexcept {
  const TReserveTurn turn;
  if (!turn.Held()) return;
  for (size_t i = 0; i < kReservedCount + kCommittedCount; ++i) {
    if (gRanges[i]) continue;
    const bool reserved = i < kReservedCount;
    gRanges[i] = VirtualAlloc(nullptr, reserved ? kReservedSize : kCommittedSize,
                              reserved ? MEM_RESERVE : MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
  }
}

void ReleaseEmergencyReserve() noexcept {
  const TReserveTurn turn;
  if (!turn.Held()) return;
  for (void*& range : gRanges) {
    if (range) VirtualFree(range, 0, MEM_RELEASE);
    range = nullptr;
  }
}

}  // namespace palvetta
