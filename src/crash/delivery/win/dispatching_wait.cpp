#include "crash/delivery/win/dispatching_wait.h"

namespace palvetta {

bool WaitDispatching(HANDLE object, DWORD mostMs) noexcept {
  const ULONGLONG end = GetTickCount64() + mostMs;
  for (;;) {
    DWORD wait = INFINITE;
    if (mostMs != INFINITE) {
      const ULONGLONG now = GetTickCount64();
      wait = now >= end ? 0 : static_cast<DWORD>(end - now);
    }
    const DWORD woken = MsgWaitForMultipleObjects(1, &object, FALSE, wait, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken != WAIT_OBJECT_0 + 1) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace palvetta
