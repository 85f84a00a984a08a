#pragma once
// The wait cursor for work that holds the thread and reads no messages meanwhile: shown
// while the object lives, the cursor before it back afterwards. The thread's own windows
// keep it while one is up, should a WM_SETCURSOR reach them during the work.

#include <windows.h>

namespace palvetta {

class TWaitCursor {
 public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

  // Answers WM_SETCURSOR while a wait cursor is up on the thread: true when it did.
  static bool KeepAgainst(UINT message);

 private:
  HCURSOR FPrevious;
};

}  // namespace palvetta
