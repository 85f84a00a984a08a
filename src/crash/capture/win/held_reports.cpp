#include "crash/capture/win/held_reports.h"

#include <windows.h>

#include "base/win/srw_lock.h"
#include "crash/capture/win/process_exception.h"

namespace palvetta {
namespace {

// More than the exceptions processed at once: one on the exception thread, the
// reporter's own faults within it, and crashed threads that process their own.
constexpr int kSlots = 16;

SRWLOCK gHeldLock = SRWLOCK_INIT;
std::weak_ptr<TISWException> gHeld[kSlots];
bool gTaken[kSlots] = {};

}  // namespace

THeldReport::THeldReport(const std::shared_ptr<TISWException>& exception) noexcept {
  const TExclusiveLock lock(gHeldLock);
  for (int slot = 0; slot < kSlots; ++slot) {
    if (gTaken[slot]) continue;
    gTaken[slot] = true;
    gHeld[slot] = exception;
    FSlot = slot;
    return;
  }
}

THeldReport::~THeldReport() {
  if (FSlot < 0) return;
  const TExclusiveLock lock(gHeldLock);
  gHeld[FSlot].reset();
  gTaken[FSlot] = false;
}

void SaveHeldReports() noexcept {
  std::shared_ptr<TISWException> held[kSlots];
  {
    const TSharedLock lock(gHeldLock);
    for (int slot = 0; slot < kSlots; ++slot) held[slot] = gHeld[slot].lock();
  }
  for (const auto& exception : held) FinishPendingWork(exception, false);
}

}  // namespace palvetta
