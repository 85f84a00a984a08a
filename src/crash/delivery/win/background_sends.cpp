#include "crash/delivery/win/background_sends.h"

#include <atomic>

#include "base/win/srw_lock.h"
#include "crash/delivery/win/dispatching_wait.h"

namespace palvetta {
namespace {

// More sends at once than a user can start from the box; an ended one makes room.
constexpr DWORD kMostSends = 16;

std::atomic<DWORD> gWaitMs{kBackgroundSendWaitMs};
SRWLOCK gLock = SRWLOCK_INIT;
HANDLE gSends[kMostSends] = {};
DWORD gCount = 0;

// Closes the handles of sends that have ended. Called with the lock held.
void ForgetEndedSends() noexcept {
  DWORD kept = 0;
  for (DWORD i = 0; i < gCount; ++i) {
    if (WaitForSingleObject(gSends[i], 0) == WAIT_OBJECT_0) {
      CloseHandle(gSends[i]);
    } else {
      gSends[kept++] = gSends[i];
    }
  }
  for (DWORD i = kept; i < gCount; ++i) gSends[i] = nullptr;
  gCount = kept;
}

// A handle of a running send, which stays on the list until it has ended; nothing when
// none is left.
HANDLE RunningSend() noexcept {
  TExclusiveLock lock(gLock);
  ForgetEndedSends();
  HANDLE copy = nullptr;
  if (gCount == 0 || !DuplicateHandle(GetCurrentProcess(), gSends[0], GetCurrentProcess(), &copy, 0, FALSE,
                                      DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

}  // namespace

void NoteBackgroundSend(HANDLE thread) noexcept {
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0)) return;
  {
    TExclusiveLock lock(gLock);
    ForgetEndedSends();
    if (gCount < kMostSends) {
      gSends[gCount++] = copy;
      copy = nullptr;
    }
  }
  if (copy) CloseHandle(copy);
}

void SetBackgroundSendWait(DWORD milliseconds) noexcept { gWaitMs = milliseconds; }

DWORD BackgroundSendWaitMs() noexcept { return gWaitMs; }

bool WaitForBackgroundSends() noexcept {
  const ULONGLONG end = GetTickCount64() + gWaitMs;
  while (const HANDLE send = RunningSend()) {
    const ULONGLONG now = GetTickCount64();
    const bool ended = WaitDispatching(send, now >= end ? 0 : static_cast<DWORD>(end - now));
    CloseHandle(send);
    if (!ended) return false;
  }
  return true;
}

}  // namespace palvetta
