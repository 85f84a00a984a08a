#pragma once
// The end of one request of a send, from its connect to its last byte. A server that
// answers a byte at a time restarts every per-read time-out; only an end for the whole
// request keeps it from holding the send, and the program's end, for good. The same end
// comes at once when the user cancels the send in its progress window. Every transport
// takes its requests' ends from here: the waits it controls (select) end there, and a
// request whose calls it cannot leave by itself (WinHTTP's) is ended from a pool thread.

#include <windows.h>

#include <functional>

namespace palvetta {

// How long one request may take at most; tests shorten it.
inline constexpr DWORD kRequestDeadlineMs = 120000;
void SetRequestDeadline(DWORD milliseconds) noexcept;

// The cancel event (manual reset, set when the user cancels) of the send running on
// this thread while the object lives; null: the send cannot be cancelled.
class TScopedSendCancel {
 public:
  explicit TScopedSendCancel(HANDLE cancel) noexcept;
  ~TScopedSendCancel();
  TScopedSendCancel(const TScopedSendCancel&) = delete;
  TScopedSendCancel& operator=(const TScopedSendCancel&) = delete;

 private:
  HANDLE FPrevious;
};

class TRequestDeadline {
 public:
  // From now on, for the configured time, ended early by the cancel of this thread's send.
  TRequestDeadline() noexcept;
  // Waits for an interrupt that is running.
  ~TRequestDeadline();
  TRequestDeadline(const TRequestDeadline&) = delete;
  TRequestDeadline& operator=(const TRequestDeadline&) = delete;

  // Whether the request must end: its time is over, or the send was cancelled.
  bool Over() const noexcept;
  bool Cancelled() const noexcept;
  // How long the next wait may take: at most wanted, never past the end, and in short
  // slices while a cancel may come; 0 once over.
  DWORD NextWaitMs(DWORD wanted) const noexcept;
  // Runs interrupt once, on a pool thread, when the request is over while the object
  // lives; false when no watch could start (the request then has its per-step time-outs
  // only).
  bool Watch(std::function<void()> interrupt) noexcept;
  // The failure's text for the user: the time that ran out, or the cancel.
  const char* OverText() const noexcept;

 private:
  // The time until the end, 0 once it has come.
  DWORD LeftMs() const noexcept;
  static void CALLBACK Fire(void* self, BOOLEAN timedOut) noexcept;

  ULONGLONG FEnd;
  HANDLE FCancel;
  HANDLE FNever = nullptr;  // waited for when there is no cancel: only the time ends it
  HANDLE FWait = nullptr;
  std::function<void()> FInterrupt;
};

}  // namespace palvetta
