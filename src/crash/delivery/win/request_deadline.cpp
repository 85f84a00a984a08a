/*
 * TRequestDeadline fixes its end when it is built: the configured time from now, plus the cancel
 * event that TScopedSendCancel set on the building thread. Polling callers ask Over or NextWaitMs.
 * Watch instead registers a pool wait on the cancel event, or on a never-set event, that times out
 * when the time is left. Fire then runs the interrupt, and the destructor unregisters the wait
 * before closing the event.
 */
#include "crash/delivery/win/request_deadline.h"

#include <algorithm>
#include <atomic>

namespace palvetta {
namespace {

std::atomic<DWORD> gDeadlineMs{kRequestDeadlineMs};
// One value per thread, so each send sees its own cancel. TScopedSendCancel restores the previous
// value, so scopes nest.
thread_local HANDLE tSendCancel = nullptr;

// A cancel is seen within this time by a wait that cannot watch the event itself.
constexpr DWORD kCancelSliceMs = 100;

}  // namespace

void SetRequestDeadline(DWORD milliseconds) noexcept { gDeadlineMs = milliseconds; }

TScopedSendCancel::TScopedSendCancel(HANDLE cancel) noexcept : FPrevious(tSendCancel) { tSendCancel = cancel; }

TScopedSendCancel::~TScopedSendCancel() { tSendCancel = FPrevious; }

TRequestDeadline::TRequestDeadline() noexcept : FEnd(GetTickCount64() + gDeadlineMs), FCancel(tSendCancel) {}

TRequestDeadline::~TRequestDeadline() {
  // INVALID_HANDLE_VALUE blocks until a running Fire returns, so FInterrupt is not destroyed under
  // it.
  if (FWait) UnregisterWaitEx(FWait, INVALID_HANDLE_VALUE);
  if (FNever) CloseHandle(FNever);
}

bool TRequestDeadline::Cancelled() const noexcept {
  return FCancel && WaitForSingleObject(FCancel, 0) == WAIT_OBJECT_0;
}

bool TRequestDeadline::Over() const noexcept { return GetTickCount64() >= FEnd || Cancelled(); }

DWORD TRequestDeadline::LeftMs() const noexcept {
  const ULONGLONG now = GetTickCount64();
  // Clamped below MAXDWORD, which waits treat as INFINITE.
  return now >= FEnd ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(FEnd - now, MAXDWORD - 1));
}

DWORD TRequestDeadline::NextWaitMs(DWORD wanted) const noexcept {
  const DWORD left = LeftMs();
  if (left == 0 || Cancelled()) return 0;
  // With a cancel event, waits come in 100 ms slices: wanted 5000 with 30000 left gives 100.
  // Without one, the same call gives 5000.
  return std::min({wanted, left, FCancel ? kCancelSliceMs : left});
}

bool TRequestDeadline::Watch(std::function<void()> interrupt) noexcept {
  // A second Watch is refused while the first is registered.
  if (FWait) return false;
  const DWORD left = LeftMs();
  HANDLE awaited = FCancel;
  if (!awaited) {
    if (!FNever) FNever = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    awaited = FNever;
  }
  if (!awaited) return false;
  FInterrupt = std::move(interrupt);
  // Fires once, either when the event is signalled or when the time left runs out.
  if (RegisterWaitForSingleObject(&FWait, awaited, &Fire, this, left, WT_EXECUTEONLYONCE)) return true;
  FWait = nullptr;
  return false;
}

const char* TRequestDeadline::OverText() const noexcept {
  return Cancelled() ? "The send was cancelled." : "The server took too long.";
}

void CALLBACK TRequestDeadline::Fire(void* self, BOOLEAN) noexcept {
  auto* deadline = static_cast<TRequestDeadline*>(self);
  if (deadline->FInterrupt) deadline->FInterrupt();
}

}  // namespace palvetta
