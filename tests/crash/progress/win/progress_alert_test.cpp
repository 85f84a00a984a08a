// The progress window as a user meets it: found by its class, stacked in the screen's
// corner without taking the focus, refusing to be closed by the user, and updated and
// closed from other threads.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "crash/progress/win/progress_alert.h"
#include "support/png_file.h"

namespace palvetta {
namespace {

// Reads at most 255 characters plus the terminator; the array starts zeroed, so a failed call
// yields an empty string.
std::wstring WindowText(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// The primary work area, which the corner slots are measured from.
RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// Finds the first progress-bar child and asks for its position, the value the window shows rather
// than the one TIProgressAlert stores.
int BarPosition(HWND window) {
  return static_cast<int>(SendMessageW(FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr), PBM_GETPOS, 0, 0));
}

// The first Static child is taken as the label that shows the current area's text.
std::wstring LabelText(HWND window) { return WindowText(FindWindowExW(window, nullptr, L"Static", nullptr)); }

// Dispatches this thread's messages until the condition holds, at most 5 seconds.
template <class Condition>
bool PumpUntil(TIProgressAlert& alert, Condition condition) {
  // 250 rounds of 20 ms give the 5 seconds. The condition is checked after each dispatch, so even
  // one that already holds costs one ProcessMessages call.
  for (int attempt = 0; attempt < 250; ++attempt) {
    alert.ProcessMessages();
    if (condition()) return true;
    Sleep(20);
  }
  return false;
}

// A window of this thread that has the focus, as the user's own window would.
class TFocusedWindow {
 public:
  // Made foreground and active so the tests can tell whether a progress window took the activation
  // away.
  TFocusedWindow() {
    FWindow = CreateWindowExW(0, L"Static", L"the user's window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(FWindow);
    SetActiveWindow(FWindow);
  }
  ~TFocusedWindow() { DestroyWindow(FWindow); }
  HWND Get() const { return FWindow; }

 private:
  HWND FWindow;
};

TEST(ProgressAlert, TwoWindowsShownWithoutActivationStackInTheBottomRightCorner) {
  TFocusedWindow user;
  ASSERT_EQ(GetActiveWindow(), user.Get());
  TIProgressAlert first(u"Information", nullptr, u"");
  TIProgressAlert second(u"Sending", nullptr, u"");
  second.AddArea(1000, u"Connecting to the server...");
  // With false both windows go to corner slots without activation; first.ProcessMessages() then
  // lets this thread handle what the two Show calls queued before anything is checked.
  ASSERT_TRUE(first.Show(nullptr, false));
  ASSERT_TRUE(second.Show(nullptr, false));
  first.ProcessMessages();
  const HWND firstWindow = first.Window();
  const HWND secondWindow = second.Window();
  ASSERT_NE(firstWindow, nullptr);
  ASSERT_NE(secondWindow, nullptr);
  EXPECT_EQ(GetActiveWindow(), user.Get()) << "neither took the focus";
  EXPECT_TRUE(IsWindowVisible(firstWindow) && IsWindowVisible(secondWindow));

  // Other processes of the session may hold slots too (and free them meanwhile); each
  // window stands in a slot of its own.
  const int firstSlot = first.ScreenSlot();
  const int secondSlot = second.ScreenSlot();
  EXPECT_NE(firstSlot, secondSlot);
  const RECT work = WorkArea();
  // Slot n sits n window heights above the lowest place, 2 pixels in from the work area's right
  // and bottom edges; slot 1 of a window 87 high ends at work.bottom - 89.
  for (const auto& [window, slot] : {std::pair{firstWindow, firstSlot}, std::pair{secondWindow, secondSlot}}) {
    const RECT rect = WindowRect(window);
    const int height = rect.bottom - rect.top;
    EXPECT_EQ(rect.right, work.right - 2) << slot;
    EXPECT_EQ(rect.bottom, work.bottom - 2 - slot * height) << slot;
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) << slot;
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) << slot;
  }
  RECT overlap{};
  const RECT firstRect = WindowRect(firstWindow);
  const RECT secondRect = WindowRect(secondWindow);
  EXPECT_FALSE(IntersectRect(&overlap, &firstRect, &secondRect)) << "one above the other";
  EXPECT_EQ(firstRect.left, secondRect.left);

  EXPECT_EQ(WindowText(firstWindow), L"Information");
  EXPECT_EQ(LabelText(firstWindow), L"Please wait...") << "a window without areas";
  EXPECT_EQ(LabelText(secondWindow), L"Connecting to the server...");
  wchar_t className[64] = {};
  GetClassNameW(firstWindow, className, 64);
  EXPECT_STREQ(className, L"prgrAlertWndClass");

  const HWND desktop = GetDesktopWindow();
  // The screenshot records the stacked windows for someone to look at; nothing is compared against
  // it.
  WritePngFile(ScreenshotFolder() / "progress_windows_stacked.png", CaptureWindow(desktop));
}

// Holds the corner slots' events as another process's windows would.
class THeldSlots {
 public:
  // Each event is named after one slot and created manual-reset and unsignalled. While a handle to
  // it is open, the progress window treats that slot as taken.
  explicit THeldSlots(int count) {
    for (int slot = 0; slot < count; ++slot) {
      FEvents.push_back(CreateEventW(nullptr, TRUE, FALSE, (L"swProgressAlertPos" + std::to_wstring(slot)).c_str()));
    }
  }
  ~THeldSlots() {
    for (HANDLE event : FEvents) CloseHandle(event);
  }

 private:
  std::vector<HANDLE> FEvents;
};

TEST(ProgressAlert, TakenSlotsAreSkippedAndWithAllTakenTheFirstIsShared) {
  {
    // The block ends both the first alert and its two events before all eight slots are held.
    const THeldSlots held(2);
    TIProgressAlert alert(u"Information", nullptr, u"");
    ASSERT_TRUE(alert.Show(nullptr, false));
    // At least 2 rather than exactly 2, since other processes may hold further slots.
    EXPECT_GE(alert.ScreenSlot(), 2);
  }
  const THeldSlots held(8);
  TIProgressAlert alert(u"Information", nullptr, u"");
  ASSERT_TRUE(alert.Show(nullptr, false));
  // With all eight slots held, the window falls back to slot 0 and shares the lowest place.
  EXPECT_EQ(alert.ScreenSlot(), 0);
  const RECT rect = WindowRect(alert.Window());
  EXPECT_EQ(rect.bottom, WorkArea().bottom - 2);
}

TEST(ProgressAlert, TheUserCannotCloseItAndASecondShowChangesNothing) {
  TIProgressAlert alert(u"Information", nullptr, u"");
  // With true the window is centred and activated; the second Show is refused, so the window
  // neither moves nor gets a corner slot.
  ASSERT_TRUE(alert.Show(nullptr, true));
  const HWND window = alert.Window();
  const RECT before = WindowRect(window);
  EXPECT_FALSE(alert.Show(nullptr, false));
  EXPECT_EQ(alert.Window(), window);
  const RECT after = WindowRect(window);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_EQ(alert.ScreenSlot(), -1) << "a centred window takes no corner slot";

  // Both close requests are posted and dispatched, yet the window survives; only Close destroys it
  // and clears Window().
  PostMessageW(window, WM_CLOSE, 0, 0);
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the Close box and Alt+F4
  alert.ProcessMessages();
  EXPECT_TRUE(IsWindow(window));
  alert.Close();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(alert.Window(), nullptr);
  EXPECT_TRUE(alert.Show(nullptr, false)) << "shown again: a new window";
}

TEST(ProgressAlert, ActivatedItStandsInTheMiddleAndHoldsItsParentDisabled) {
  TFocusedWindow parent;
  TIProgressAlert alert(u"Information", nullptr, u"");
  // Shown activated with an owner, the window is centred on the screen within one pixel of
  // rounding, and its owner stays disabled until Close.
  ASSERT_TRUE(alert.Show(parent.Get(), true));
  const RECT rect = WindowRect(alert.Window());
  EXPECT_NEAR((rect.left + rect.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
  EXPECT_NEAR((rect.top + rect.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
  EXPECT_EQ(GetWindow(alert.Window(), GW_OWNER), parent.Get());
  EXPECT_FALSE(IsWindowEnabled(parent.Get()));
  alert.Close();
  EXPECT_TRUE(IsWindowEnabled(parent.Get()));
}

TEST(ProgressAlert, AnotherThreadsWorkIsShownAndItsCloseTakesTheWindowAway) {
  TFocusedWindow parent;
  TIProgressAlert alert(u"Information", nullptr, u"");
  alert.AddArea(1000, u"Tracing the threads");
  alert.AddArea(3000, u"Disassembling");
  ASSERT_TRUE(alert.Show(parent.Get(), false));
  const HWND window = alert.Window();
  EXPECT_EQ(BarPosition(window), 0);
  EXPECT_EQ(LabelText(window), L"Tracing the threads");

  // The worker is joined before any pumping, so its changes reach the window only as this thread
  // dispatches messages. The bar then reads (1000 + 3000 x 500 / 1000) x 1000 / 4000 = 625.
  std::thread([&] {
    alert.AreaDone();
    alert.SetPosition(500);
    alert.SetTitle(u"Almost done");
  }).join();
  EXPECT_TRUE(PumpUntil(alert, [&] { return BarPosition(window) == 625; })) << BarPosition(window);
  EXPECT_EQ(LabelText(window), L"Disassembling");
  EXPECT_EQ(WindowText(window), L"Almost done");
  EXPECT_EQ(alert.GetCurrentArea(), 1);
  EXPECT_EQ(alert.GetPosition(), 500);

  // The same on the window's own thread: at once.
  alert.SetPosition(1000);
  EXPECT_EQ(BarPosition(window), 1000);

  // Close runs on another thread. This thread keeps dispatching until the window is gone and only
  // then joins the closer; afterwards the parent must be enabled again.
  std::thread closer([&] { alert.Close(); });
  EXPECT_TRUE(PumpUntil(alert, [&] { return !IsWindow(window); }));
  closer.join();
  EXPECT_TRUE(IsWindowEnabled(parent.Get()));
}

}  // namespace
}  // namespace palvetta
