// The simple box as a user meets it: found by its class, its message and button laid
// out, and each way of ending it deciding as the exception allows.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "crash/dialog/win/exception_box.h"

namespace palvetta {
namespace {

HWND WaitForBox() {
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (const HWND box = FindWindowW(L"StackwardWndClass", nullptr)) {
      if (IsWindowVisible(box)) return box;
    }
    Sleep(20);
  }
  return nullptr;
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

HWND ChildOfClass(HWND box, const wchar_t* className) {
  return FindWindowExW(box, nullptr, className, nullptr);
}

struct TSeenBox {
  bool Found = false;
  std::wstring Title, Message, Caption;
  RECT Client{}, Text{}, Ok{};
  LONG_PTR ExStyle = 0;
  bool Sizable = true, Closable = false;
  HWND Focused = nullptr, OkWindow = nullptr;
};

// Runs the box on this thread while another one looks at it and then ends it.
TBoxDecision RunBox(bool canContinue, const std::function<void(HWND box, HWND ok)>& end, TSeenBox& seen,
                    const std::u16string& message = u"Access violation at address 0000000140001234.") {
  std::thread user([&] {
    const HWND box = WaitForBox();
    if (!box) return;
    seen.Found = true;
    seen.Title = WindowText(box);
    const HWND text = ChildOfClass(box, L"Static");
    const HWND ok = ChildOfClass(box, L"Button");
    seen.OkWindow = ok;
    seen.Message = WindowText(text);
    seen.Caption = WindowText(ok);
    GetClientRect(box, &seen.Client);
    GetWindowRect(text, &seen.Text);
    GetWindowRect(ok, &seen.Ok);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&seen.Text), 2);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&seen.Ok), 2);
    seen.ExStyle = GetWindowLongPtrW(box, GWL_EXSTYLE);
    const HMENU menu = GetSystemMenu(box, FALSE);
    seen.Sizable = GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) != static_cast<UINT>(-1) ||
                   GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) != static_cast<UINT>(-1);
    seen.Closable = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info)) seen.Focused = info.hwndFocus;
    end(box, ok);
  });
  const TBoxDecision decision = RunSimpleBox(message, u"palvetta", canContinue, false);
  user.join();
  return decision;
}

TEST(SimpleBox, ShowsTheMessageAboveACentredOkButton) {
  TSeenBox seen;
  RunBox(true, [](HWND, HWND ok) { PostMessageW(ok, BM_CLICK, 0, 0); }, seen);
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(seen.Title, L"palvetta");
  EXPECT_EQ(seen.Message, L"Access violation at address 0000000140001234.");
  EXPECT_EQ(seen.Caption, L"&OK");
  EXPECT_EQ(seen.Focused, seen.OkWindow);
  EXPECT_TRUE(seen.ExStyle & WS_EX_TOPMOST);
  EXPECT_FALSE(seen.Sizable);
  EXPECT_TRUE(seen.Closable);
  // The button lies inside the box, below the message, in the middle.
  EXPECT_GE(seen.Ok.top, seen.Text.bottom);
  EXPECT_LE(seen.Ok.bottom, seen.Client.bottom);
  EXPECT_LE(std::abs((seen.Ok.left + seen.Ok.right) - seen.Client.right), 6);
  EXPECT_GT(seen.Text.right - seen.Text.left, 0);
}

TEST(SimpleBox, EveryWayOfEndingItDecidesAsTheExceptionAllows) {
  const struct {
    const char* Case;
    std::function<void(HWND box, HWND ok)> End;
  } ends[] = {
      {"OK clicked", [](HWND, HWND ok) { PostMessageW(ok, BM_CLICK, 0, 0); }},
      {"Enter", [](HWND, HWND ok) { PostMessageW(ok, WM_KEYDOWN, VK_RETURN, 0); }},
      {"Escape", [](HWND, HWND ok) { PostMessageW(ok, WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"close button", [](HWND box, HWND) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& end : ends) {
    for (const bool canContinue : {true, false}) {
      TSeenBox seen;
      EXPECT_EQ(RunBox(canContinue, end.End, seen), canContinue ? bdContinue : bdClose)
          << end.Case << (canContinue ? ", continuable" : ", not continuable");
      EXPECT_FALSE(FindWindowW(L"StackwardWndClass", nullptr)) << end.Case;
    }
  }
}

TEST(SimpleBox, ALongMessageIsWrappedWithinTheScreen) {
  std::u16string message;
  for (int word = 0; word < 400; ++word) message += u"overflow ";
  message += std::u16string(300, u'x');  // one word longer than a line
  TSeenBox seen;
  RunBox(true, [](HWND, HWND ok) { PostMessageW(ok, BM_CLICK, 0, 0); }, seen, message);
  ASSERT_TRUE(seen.Found);
  EXPECT_LE(seen.Client.right, GetSystemMetrics(SM_CXSCREEN) * 2 / 3 + 40);
  EXPECT_LE(seen.Client.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_GT(seen.Text.bottom - seen.Text.top, 40);  // several lines
  EXPECT_GE(seen.Ok.top, seen.Text.bottom);
}

TEST(SimpleBox, CtrlCCopiesTheMessage) {
  TSeenBox seen;
  const std::u16string message = u"Stack overflow in worker thread.";
  RunBox(true,
         [](HWND box, HWND ok) {
           SetForegroundWindow(box);
           INPUT keys[4] = {};
           for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
           keys[0].ki.wVk = VK_CONTROL;
           keys[1].ki.wVk = 'C';
           keys[2].ki.wVk = 'C';
           keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
           keys[3].ki.wVk = VK_CONTROL;
           keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
           SendInput(4, keys, sizeof(INPUT));
           Sleep(300);
           PostMessageW(ok, BM_CLICK, 0, 0);
         },
         seen, message);
  ASSERT_TRUE(seen.Found);
  std::wstring copied;
  if (OpenClipboard(nullptr)) {
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      copied = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  EXPECT_EQ(copied, L"Stack overflow in worker thread.");
}

}  // namespace
}  // namespace palvetta
