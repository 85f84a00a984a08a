#include "crash/delivery/win/background_sends.h"

#include "base/win/srw_lock.h"

namespace palvetta {
namespace {

// More sends at once than a user can start from the box; an ended one makes room.
constexpr DWORD kMostSends = 16;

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

// One running send taken off the list, or nothing when none is left.
HANDLE TakeSend() noexcept {
  TExclusiveLock lock(gLock);
  ForgetEndedSends();
  const HANDLE send = gCount > 0 ? gSends[--gCount] : nullptr;
  if (send) gSends[gCount] = nullptr;
  return send;
}

void WaitDispatching(HANDLE thread) noexcept {
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT);
    if (woken != WAIT_OBJECT_0 + 1) return;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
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

void WaitForBackgroundSends() noexcept {
  while (const HANDLE send = TakeSend()) {
    WaitDispatching(send);
    CloseHandle(send);
  }
}

}  // namespace palvetta
