#include "crash/capture/win/held_reports.h"

#include <windows.h>

#include "base/win/srw_lock.h"
#include "crash/capture/win/process_exception.h"
#include "crash/capture/win/waiting_requests.h"

namespace palvetta {
namespace {

// More than the exceptions processed at once: one on the exception thread, the
// reporter's own faults within it, and crashed threads that process their own.
constexpr int kSlots = 16;

// Taking a request and holding its exception are one step for the ways out, which take
// the waiting requests and look at the held ones under the same lock: a request is either
// held or still waiting, never neither.
SRWLOCK gHeldLock = SRWLOCK_INIT;
std::weak_ptr<TISWException> gHeld[kSlots];
bool gTaken[kSlots] = {};

void SnapshotHeld(std::shared_ptr<TISWException> (&held)[kSlots]) noexcept {
  for (int slot = 0; slot < kSlots; ++slot) held[slot] = gHeld[slot].lock();
}

void SaveEach(const std::shared_ptr<TISWException> (&held)[kSlots]) noexcept {
  for (const auto& exception : held) FinishPendingWork(exception, false);
}

}  // namespace

THeldReport::THeldReport(const std::shared_ptr<TISWException>& exception, const TExceptionRequest& request) noexcept {
  const TExclusiveLock lock(gHeldLock);
  if (!TakeWaitingRequest(request)) {
    FTakenOver = true;
    return;
  }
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
    SnapshotHeld(held);
  }
  SaveEach(held);
}

void SaveReportsBeforeEnd() noexcept {
  std::shared_ptr<TISWException> held[kSlots];
  const TExceptionRequest* waiting[kMostWaitingRequests];
  size_t waitingCount = 0;
  {
    const TExclusiveLock lock(gHeldLock);
    waitingCount = TakeAllWaitingRequests(waiting, kMostWaitingRequests);
    SnapshotHeld(held);
  }
  // The held ones came first.
  SaveEach(held);
  for (size_t i = 0; i < waitingCount; ++i) SaveWithoutShowing(*waiting[i]);
}

}  // namespace palvetta
