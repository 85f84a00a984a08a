#pragma once
// A topmost window (the exception box) out of the way of the user's mail program while a
// send has it up, and topmost again, first in the z-order, once the send is over.

#include <windows.h>

namespace palvetta {

class TTopmostPause {
 public:
  TTopmostPause() = default;
  // Pauses the window's topmost state at once (see Pause).
  explicit TTopmostPause(HWND window) noexcept { Pause(window); }
  // Gives the paused window its topmost state back, if it still exists. Any thread may do
  // it: the change is posted to the window's own thread, so that a send's thread never
  // waits for a window whose thread waits for the send.
  ~TTopmostPause();
  TTopmostPause(const TTopmostPause&) = delete;
  TTopmostPause& operator=(const TTopmostPause&) = delete;
  TTopmostPause(TTopmostPause&& other) noexcept : FWindow(other.FWindow) { other.FWindow = nullptr; }

  // Takes the topmost state of a window that has one; nothing for another window, or when
  // this holds one already.
  void Pause(HWND window) noexcept;

 private:
  HWND FWindow = nullptr;
};

}  // namespace palvetta
