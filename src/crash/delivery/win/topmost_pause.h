#pragma once
// A topmost window (the exception box) out of the way of the user's mail program while a
// send has it up, and topmost again, first in the z-order, once the send is over. A mail
// program that a mail link started runs on after the send: the window then gets its
// topmost state back when the user comes back to it.

#include <windows.h>

namespace palvetta {

class TTopmostPause {
 public:
  TTopmostPause() = default;
  // Pauses the window's topmost state at once (see Pause).
  explicit TTopmostPause(HWND window) noexcept { Pause(window); }
  // Gives the paused window its topmost state back, if it still exists, or after
  // UntilActivated leaves that to its next activation. Any thread may do it: the change
  // is posted to the window's own thread, so that a send's thread never waits for a
  // window whose thread waits for the send.
  ~TTopmostPause();
  TTopmostPause(const TTopmostPause&) = delete;
  TTopmostPause& operator=(const TTopmostPause&) = delete;
  TTopmostPause(TTopmostPause&& other) noexcept : FWindow(other.FWindow), FUntilActivated(other.FUntilActivated) {
    other.FWindow = nullptr;
  }

  // Takes the topmost state of a window that has one; nothing for another window, or when
  // this holds one already.
  void Pause(HWND window) noexcept;
  // The paused window stays without its topmost state until it is next activated
  // (AnswerTopmostPause): the mail program's window comes later than its start, and
  // stays as long as the user writes.
  void UntilActivated() noexcept { FUntilActivated = true; }

 private:
  HWND FWindow = nullptr;
  bool FUntilActivated = false;
};

// From the window procedure of a window a pause may hold, for each message: on its
// activation it gets back the topmost state left to it; on WM_NCDESTROY the pause's mark
// goes.
void AnswerTopmostPause(HWND window, UINT message, WPARAM wParam) noexcept;

}  // namespace palvetta
