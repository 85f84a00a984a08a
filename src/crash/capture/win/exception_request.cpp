#include "crash/capture/win/exception_request.h"

#include <atomic>

#include "base/win/srw_lock.h"

namespace palvetta {
namespace {

// Room for the requests of many threads that crash at once; a writer finding it full
// waits for the reader.
constexpr DWORD kPipeBufferBytes = 64 * sizeof(TExceptionRequest);

HANDLE gReadEnd = nullptr;
HANDLE gWriteEnd = nullptr;
HANDLE gDataEvent = nullptr;
SRWLOCK gWriteLock = SRWLOCK_INIT;
std::atomic<bool> gGivenUp{false};

void CloseAndClear(HANDLE& handle) noexcept {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

// The bytes waiting in the pipe; -1 when it is broken.
long long AvailableBytes() noexcept {
  DWORD available = 0;
  if (!PeekNamedPipe(gReadEnd, nullptr, 0, nullptr, &available, nullptr)) return -1;
  return available;
}

}  // namespace

bool OpenExceptionPipe() noexcept {
  if (gReadEnd) return true;
  gGivenUp = false;
  if (!CreatePipe(&gReadEnd, &gWriteEnd, nullptr, kPipeBufferBytes)) {
    gReadEnd = gWriteEnd = nullptr;
    return false;
  }
  gDataEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!gDataEvent) {
    CloseExceptionPipe();
    return false;
  }
  return true;
}

void CloseExceptionPipeWriter() noexcept {
  TExclusiveLock lock(gWriteLock);
  gGivenUp = true;
  CloseAndClear(gWriteEnd);
}

void CloseExceptionPipe() noexcept {
  CloseExceptionPipeWriter();
  CloseAndClear(gReadEnd);
  CloseAndClear(gDataEvent);
}

bool SendExceptionRequest(const TExceptionRequest& request) noexcept {
  bool whole = false;
  {
    TExclusiveLock lock(gWriteLock);
    if (!gGivenUp && gWriteEnd) {
      DWORD written = 0;
      whole = WriteFile(gWriteEnd, &request, sizeof request, &written, nullptr) && written == sizeof request;
      // Part of a request would make the reader take the next one's bytes for its rest.
      if (!whole && written != 0) gGivenUp = true;
    }
  }
  if (whole) SetEvent(gDataEvent);
  return whole;
}

TPipeRead ReceiveExceptionRequest(TExceptionRequest& request, DWORD waitMs) noexcept {
  long long available = AvailableBytes();
  if (available >= 0 && available < static_cast<long long>(sizeof request)) {
    // Reset before looking again, so that a writer's signal after the look is kept.
    ResetEvent(gDataEvent);
    available = AvailableBytes();
    if (available >= 0 && available < static_cast<long long>(sizeof request)) {
      WaitForSingleObject(gDataEvent, waitMs);
      return TPipeRead::Nothing;
    }
  }
  if (available < 0) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_INVALID_HANDLE) return TPipeRead::Closed;
    WaitForSingleObject(gDataEvent, waitMs);
    return TPipeRead::Nothing;
  }
  DWORD read = 0;
  if (!ReadFile(gReadEnd, &request, sizeof request, &read, nullptr) || read != sizeof request) {
    return TPipeRead::Closed;
  }
  return TPipeRead::Request;
}

void WakeExceptionPipeReader() noexcept {
  if (gDataEvent) SetEvent(gDataEvent);
}

}  // namespace palvetta
