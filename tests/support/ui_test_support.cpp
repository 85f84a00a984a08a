#include "support/ui_test_support.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>

#include "base/win/wide.h"

namespace palvetta {

bool PumpWith(const std::function<bool()>& dispatch, const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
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

namespace {

INPUT MouseInput(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

// A move to the screen point, in the absolute units of the primary screen.
INPUT MouseMoveTo(POINT screen) {
  INPUT input = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
  input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  return input;
}

// Dispatches for longer than the double-click time, so that what the input started has
// settled.
void SettleInput() {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(GetDoubleClickTime() + 200);
  while (std::chrono::steady_clock::now() < end) {
    DispatchThreadMessages();
    Sleep(5);
  }
}

struct TStepRun {
  std::vector<TLoopStep> Steps;
  std::function<void()> Finish;
  std::size_t Next = 0;
  std::chrono::steady_clock::time_point Deadline = {};
};

// The run under way, at most one: the tests run one after another on one thread.
std::unique_ptr<TStepRun> gStepRun;
UINT_PTR gStepTimer = 0;

void ActNext() {
  TStepRun& run = *gStepRun;
  run.Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  run.Steps[run.Next].Act();
}

void CALLBACK CheckStep(HWND, UINT, UINT_PTR, DWORD) {
  TStepRun& run = *gStepRun;
  const TLoopStep& step = run.Steps[run.Next];
  if (!step.Done()) {
    if (std::chrono::steady_clock::now() < run.Deadline) return;
    ADD_FAILURE() << "step " << run.Next << " (" << step.Name << ") had no effect";
  }
  if (++run.Next < run.Steps.size()) {
    ActNext();
    return;
  }
  KillTimer(nullptr, gStepTimer);
  const std::unique_ptr<TStepRun> done = std::move(gStepRun);
  done->Finish();
}

}  // namespace

void DragFromTo(POINT from, POINT to) {
  SetCursorPos(from.x, from.y);
  std::vector<INPUT> inputs = {MouseMoveTo(from), MouseInput(MOUSEEVENTF_LEFTDOWN)};
  constexpr int kSteps = 8;
  for (int step = 1; step <= kSteps; ++step) {
    inputs.push_back(MouseMoveTo({from.x + (to.x - from.x) * step / kSteps,
                                  from.y + (to.y - from.y) * step / kSteps}));
  }
  inputs.push_back(MouseInput(MOUSEEVENTF_LEFTUP));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  SettleInput();
}

void ClickAt(POINT screen, int clicks) {
  SetCursorPos(screen.x, screen.y);
  std::vector<INPUT> inputs;
  for (int i = 0; i < clicks; ++i) {
    for (DWORD flags : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}) inputs.push_back(MouseInput(flags));
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  SettleInput();
}

bool DispatchThreadMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return true;
}

bool ClickUntil(POINT screen, const std::function<bool()>& condition) {
  SetCursorPos(screen.x, screen.y);
  INPUT inputs[2] = {MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)};
  SendInput(2, inputs, sizeof(INPUT));
  return PumpWith(DispatchThreadMessages, condition);
}

POINT CentreOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void RunInputSteps(std::vector<TLoopStep> steps, std::function<void()> finish) {
  if (steps.empty()) {
    finish();
    return;
  }
  gStepRun = std::make_unique<TStepRun>(TStepRun{std::move(steps), std::move(finish)});
  gStepTimer = SetTimer(nullptr, 0, 10, CheckStep);
  ActNext();
}

void TypeKey(WORD key, std::initializer_list<WORD> held) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  for (WORD modifier : held) add(modifier, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  for (auto modifier = std::rbegin(held); modifier != std::rend(held); ++modifier)
    add(*modifier, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeCtrlC() { TypeKey('C', {VK_CONTROL}); }

void TypeText(std::wstring_view text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT input = {};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = c;
      input.ki.dwFlags = KEYEVENTF_UNICODE | up;
      inputs.push_back(input);
    }
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool InitTestControls() {
  INITCOMMONCONTROLSEX init = {};
  init.dwSize = sizeof(init);
  init.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS |
               ICC_TAB_CLASSES | ICC_BAR_CLASSES;
  return InitCommonControlsEx(&init) != FALSE;
}

int TextWidth(HWND control, const std::wstring& text) {
  const HDC dc = GetDC(control);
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
  ListView_GetItemText(listView, row, col, text, 256);
  return Narrow(text);
}

TOwnerWindow::TOwnerWindow() {
  TWindowArgs args;
  args.Title = "Owner";
  args.Pos = {50, 50, 500, 400};
  Create(args);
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
