/*
 * Supports window tests. PumpWith alternates a dispatch step with a 5 ms sleep until a condition
 * holds, within ten seconds. ClickAt and TypeKey feed synthetic input through SendInput. The rest
 * measure and read controls, make an owner window and record message boxes with scripted answers.
 */
#include "support/ui_test_support.h"

#include <commctrl.h>

#include <chrono>

#include "base/win/wide.h"

namespace palvetta {

bool PumpWith(const std::function<bool()>& dispatch, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before any dispatching, so one that already holds returns true at
  // once.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (!dispatch()) return false;
    Sleep(5);
  }
  return true;
}

bool PumpUntil(TActionBinding& binding, const std::function<bool()>& condition) {
  return PumpWith([&] { return DispatchPendingMessages(binding); }, condition);
}

void ClickAt(POINT screen, int clicks) {
  // The mouse events carry no position and act where the cursor is, so the cursor is moved first.
  SetCursorPos(screen.x, screen.y);
  std::vector<INPUT> inputs;
  for (int i = 0; i < clicks; ++i) {
    for (DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) {
      INPUT input = {};
      input.type = INPUT_MOUSE;
      input.mi.dwFlags = flags;
      inputs.push_back(input);
    }
  }
  // All the events go in one call, so no other input gets between the clicks. Example: 2 clicks
  // send down, up, down, up.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(GetDoubleClickTime() + 200);
  while (std::chrono::steady_clock::now() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(5);
  }
}

void TypeKey(WORD key, WORD modifier) {
  // At most four events: modifier down, key down, key up, modifier up, so the modifier is released
  // last.
  INPUT keys[4] = {};
  UINT count = 0;
  const auto add = [&](WORD virtualKey, DWORD flags) {
    keys[count].type = INPUT_KEYBOARD;
    keys[count].ki.wVk = virtualKey;
    keys[count].ki.dwFlags = flags;
    ++count;
  };
  if (modifier) add(modifier, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  if (modifier) add(modifier, KEYEVENTF_KEYUP);
  SendInput(count, keys, sizeof(INPUT));
}

void TypeCtrlC() { TypeKey('C', VK_CONTROL); }

bool InitTestControls() {
  INITCOMMONCONTROLSEX init = {};
  init.dwSize = sizeof(init);
  init.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS |
               ICC_TAB_CLASSES | ICC_BAR_CLASSES;
  return InitCommonControlsEx(&init) != FALSE;
}

int TextWidth(HWND control, const std::wstring& text) {
  const HDC dc = GetDC(control);
  // The control's own font is selected into the DC. The old object is put back before the DC is
  // released.
  const HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

std::string ListViewCellText(HWND listView, int col, int row) {
  wchar_t text[256] = {};
  // Text longer than 255 characters is cut to fit the buffer.
  ListView_GetItemText(listView, row, col, text, 256);
  return Narrow(text);
}

TOwnerWindow::TOwnerWindow() {
  TWindowArgs args;
  args.Title = "Owner";
  args.Pos = {50, 50, 500, 400};
  Create(args);
  // SW_SHOWNA shows the window without activating it.
  ShowWindow(Handle(), SW_SHOWNA);
}

int TMessageRecorder::Show(HWND, std::string_view text, std::string_view caption, UINT flags) {
  Shown.push_back({std::string(text), std::string(caption), flags});
  if (Answers.empty()) return IDOK;
  const int answer = Answers.front();
  Answers.pop_front();
  return answer;
}

}  // namespace palvetta
