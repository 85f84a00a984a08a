#include "gui/win/wait_cursor.h"

#include <gtest/gtest.h>

#include "support/ui_test_support.h"

namespace palvetta {
namespace {

// A window of the program's class, whose cursor is the arrow, counting the mouse moves
// it is given.
class TMouseWindow : public TOwnerWindow {
 public:
  POINT Centre() const {
    RECT r = {};
    GetWindowRect(Handle(), &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  int Moves = 0;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MOUSEMOVE) ++Moves;
    return TOwnerWindow::HandleMessage(message, wParam, lParam);
  }
};

// The user moves the mouse by the distance, through the system's input.
void MoveMouseBy(int dx, int dy) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof(input));
}

// Work under the wait cursor may read messages (a modal loop, a pump of its own): the
// mouse moving over one of the program's windows meanwhile, whose class gives the arrow,
// must not take the wait cursor away. Afterwards the cursor from before is back.
TEST(WaitCursorTest, AMouseMoveDuringTheWorkKeepsItAndTheCursorBeforeComesBack) {
  TMouseWindow window;
  SetForegroundWindow(window.Handle());
  const POINT centre = window.Centre();
  SetCursorPos(centre.x, centre.y);
  DispatchThreadMessages();
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(arrow);
  {
    const TWaitCursor busy;
    EXPECT_EQ(GetCursor(), wait);
    {
      const TWaitCursor nested;
      EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), wait) << "a nested one leaves the wait cursor up";
    const int before = window.Moves;
    MoveMouseBy(5, 5);
    ASSERT_TRUE(PumpWith(DispatchThreadMessages, [&] { return window.Moves > before; })) << "the move never came";
    EXPECT_EQ(GetCursor(), wait);
  }
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
}  // namespace palvetta
