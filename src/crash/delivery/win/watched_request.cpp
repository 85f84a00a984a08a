#include "crash/delivery/win/watched_request.h"

namespace palvetta {

void TWatchedRequest::CloseHeld() noexcept {
  if (FRequest) WinHttpCloseHandle(FRequest);
  FRequest = nullptr;
  FCloseAfterUse = false;
}

void TWatchedRequest::Reset(HINTERNET request) noexcept {
  std::lock_guard lock(FLock);
  CloseHeld();
  FRequest = request;
}

bool TWatchedRequest::Use(const std::function<bool(HINTERNET request)>& call) {
  HINTERNET request = nullptr;
  {
    std::lock_guard lock(FLock);
    if (!FRequest) {
      SetLastError(ERROR_WINHTTP_OPERATION_CANCELLED);
      return false;
    }
    FInUse = true;
    request = FRequest;
  }
  // The call's end, however it ends: the close the deadline left to it comes now.
  struct TUseEnd {
    TWatchedRequest& Owner;
    ~TUseEnd() {
      const DWORD error = GetLastError();
      {
        std::lock_guard lock(Owner.FLock);
        Owner.FInUse = false;
        if (Owner.FCloseAfterUse) Owner.CloseHeld();
      }
      SetLastError(error);
    }
  } end{*this};
  return call(request);
}

void TWatchedRequest::Interrupt() noexcept {
  std::lock_guard lock(FLock);
  if (!FRequest) return;
  if (!FInUse) {
    CloseHeld();
    return;
  }
  FCloseAfterUse = true;
  // The call's next wait for the network ends at once.
  WinHttpSetTimeouts(FRequest, 1, 1, 1, 1);
  DWORD shortest = 1;
  WinHttpSetOption(FRequest, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &shortest, sizeof(shortest));
}

}  // namespace palvetta
