/*
 * Shows the wait cursor while a TWaitCursor lives and puts back the cursor it replaced; a
 * per-thread count lets KeepAgainst re-show it on WM_SETCURSOR while any is up.
 */
#include "gui/win/wait_cursor.h"

namespace palvetta {
namespace {

thread_local int tWaitCursors = 0;  // nested ones count

HCURSOR WaitCursorHandle() { return LoadCursorW(nullptr, IDC_WAIT); }

}  // namespace

TWaitCursor::TWaitCursor() : FPrevious(SetCursor(WaitCursorHandle())) { ++tWaitCursors; }

TWaitCursor::~TWaitCursor() {
  --tWaitCursors;
  SetCursor(FPrevious);
}

bool TWaitCursor::KeepAgainst(UINT message) {
  if (message != WM_SETCURSOR || tWaitCursors == 0) return false;
  SetCursor(WaitCursorHandle());
  return true;
}

}  // namespace palvetta
