#pragma once
// A WinHTTP request handle shared by the thread that makes the request and the pool
// thread of its deadline. A closed handle's value may already name another object, so
// the two never meet at a closed handle: the deadline closes the request only while no
// call uses it; during a call it shortens the request's time-outs (WinHTTP sees them at
// its next wait) and the call's end closes it. Afterwards every use fails at once.

#include <windows.h>
#include <winhttp.h>

#include <functional>
#include <mutex>

namespace palvetta {

class TWatchedRequest {
 public:
  TWatchedRequest() = default;
  ~TWatchedRequest() { Reset(nullptr); }
  TWatchedRequest(const TWatchedRequest&) = delete;
  TWatchedRequest& operator=(const TWatchedRequest&) = delete;

  // Closes the request held and holds this one (null: none).
  void Reset(HINTERNET request) noexcept;
  // Runs call with the request and answers what it answered; false with the last error
  // ERROR_WINHTTP_OPERATION_CANCELLED, without running it, when there is none (the
  // deadline closed it). The request stays open while call runs.
  bool Use(const std::function<bool(HINTERNET request)>& call);
  // The deadline: closes the request now, or has the running call's end close it.
  void Interrupt() noexcept;

 private:
  void CloseHeld() noexcept;  // with FLock held

  std::mutex FLock;
  HINTERNET FRequest = nullptr;  // the fields under FLock
  bool FInUse = false;
  bool FCloseAfterUse = false;
};

}  // namespace palvetta
