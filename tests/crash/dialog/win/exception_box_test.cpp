// The exception box as a user meets it: each look found by its class with its message,
// icon and buttons laid out, each button and each way of closing it acting through the
// exception object, the messages other threads send it, the countdown, the report shown
// again in the full box, a freeze's box closing when the program answers again, and the
// box out of the way of the mail program that its send started until the user comes back.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "crash/delivery/win/mail_program.h"
#include "crash/delivery/win/send_report.h"
#include "crash/dialog/win/exception_box.h"
#include "crash/dialog/win/maker_label.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"
#include "support/png_file.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

using TCalls = std::vector<std::string>;

// Names each action the box can ask for with the word the tests compare. The two steps of send,
// save and print get present and past forms, so clicking send records "send" and then "sent". An
// action not in the table comes out as "action " plus its number, so an unexpected request still
// shows up in a failed comparison.
std::string ActionName(TExceptAction action) {
  // Static, so the table is built once and shared by every test in the run.
  static const std::map<TExceptAction, std::string> names = {
      {eaSendBugReport, "send"},         {eaSaveBugReport, "save"},         {eaPrintBugReport, "print"},
      {eaSendBugReport3, "sent"},        {eaSaveBugReport3, "saved"},       {eaPrintBugReport3, "printed"},
      {eaShowBugReport, "show"},         {eaHelp, "help"},                  {eaContinueApplication, "continue"},
      {eaRestartApplication, "restart"}, {eaCloseApplication, "close"},
  };
  // find rather than operator[], because the map is const and an unknown action must not add an
  // entry.
  const auto found = names.find(action);
  return found != names.end() ? found->second : "action " + std::to_string(action);
}

// The boxes of this process: other tests' programs show theirs on the same display.
std::vector<HWND> OwnBoxes() {
  // The callback gets this vector's address through its LPARAM. The lambda therefore captures
  // nothing and converts to the plain function pointer that EnumWindows takes.
  std::vector<HWND> boxes;
  EnumWindows(
      [](HWND window, LPARAM found) -> BOOL {
        // The owning process is compared with ours, so boxes shown by other test programs on the
        // same display are skipped.
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // The buffer holds 64 characters; a longer class name is cut short by GetClassNameW and so
        // never equals the box class compared below.
        wchar_t className[64] = {};
        if (process == GetCurrentProcessId() && GetClassNameW(window, className, 64) &&
            std::wcscmp(className, L"StackwardWndClass") == 0) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        }
        // Returning TRUE keeps the enumeration going, so every box of this process is collected
        // and not just the first one.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&boxes));
  return boxes;
}

// Polls up to 500 times, 20 ms apart (about ten seconds), for a visible box of this process other
// than `other`. Passing the box already seen lets a caller wait for the one shown after it, such
// as the full box after Details. Returns null on timeout, which Look turns into Found false.
HWND WaitForBox(HWND other = nullptr) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    for (const HWND box : OwnBoxes()) {
      // Only a shown box counts, so the user thread does not act on a window that exists but is
      // not displayed yet.
      if (box != other && IsWindowVisible(box)) return box;
    }
    Sleep(20);
  }
  return nullptr;
}

// Texts longer than the 512-character buffer come back cut short; the captions, titles and
// messages compared here fit in it.
std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

// Converts the child's screen rectangle into the box's client coordinates. Both corners are
// converted at once by passing the RECT as two POINTs, so the result compares directly with
// GetClientRect of the box.
RECT RectIn(HWND box, HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The caption must match exactly, mnemonic ampersand included, which is why tests pass "&OK" and
// not "OK". Returns null when there is no such button.
HWND ButtonWithText(HWND box, const wchar_t* text) { return FindWindowExW(box, nullptr, L"Button", text); }

// What the user thread saw of a box.
struct TSeenBox {
  // False when WaitForBox timed out; tests assert on it before trusting any other field.
  bool Found = false;
  HWND Box = nullptr;
  std::wstring Title, Message;
  RECT Client{}, Text{};
  LONG_PTR Style = 0, ExStyle = 0;
  // These defaults hold only for a box that was not found; Look otherwise sets both from the box's
  // system menu.
  bool Sizable = true, Closable = false;
  HWND Focused = nullptr;
  // Listed in the order FindWindowExW returns the Button children. The icon is itself a Button
  // with an empty caption, so "" leads every expected list.
  std::vector<std::wstring> Buttons;  // captions, the icon's empty
  // The maps are keyed by caption: two buttons with one caption would keep only the later one's
  // entry, while Buttons lists both.
  std::map<std::wstring, RECT> ButtonRects;
  std::map<std::wstring, LONG_PTR> ButtonStyles;
  std::map<std::wstring, bool> ButtonEnabled;
  std::map<std::wstring, HWND> ButtonWindows;
};

// Takes a snapshot of everything the tests check, on the user thread, while the box's own thread
// keeps running its message loop. A null box gives a record with Found false and nothing else
// filled in.
TSeenBox Look(HWND box) {
  TSeenBox seen;
  seen.Found = box != nullptr;
  seen.Box = box;
  if (!box) return seen;
  seen.Title = WindowText(box);
  // The first Static child is taken as the message; its rectangle also serves the layout checks.
  const HWND text = FindWindowExW(box, nullptr, L"Static", nullptr);
  seen.Message = WindowText(text);
  GetClientRect(box, &seen.Client);
  seen.Text = RectIn(box, text);
  seen.Style = GetWindowLongPtrW(box, GWL_STYLE);
  seen.ExStyle = GetWindowLongPtrW(box, GWL_EXSTYLE);
  // Sizable and closable are read from the system menu: GetMenuState returns (UINT)-1 for an item
  // the menu lacks. FALSE reads the current menu rather than resetting it.
  const HMENU menu = GetSystemMenu(box, FALSE);
  seen.Sizable = GetMenuState(menu, SC_SIZE, MF_BYCOMMAND) != static_cast<UINT>(-1) ||
                 GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) != static_cast<UINT>(-1);
  seen.Closable = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Focus is read through GetGUIThreadInfo for the box's thread, because GetFocus reports only the
  // calling thread's focus.
  if (GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info)) seen.Focused = info.hwndFocus;
  // Walks every Button child, each call passing the previous button as the one to search after.
  for (HWND button = FindWindowExW(box, nullptr, L"Button", nullptr); button;
       button = FindWindowExW(box, button, L"Button", nullptr)) {
    const std::wstring caption = WindowText(button);
    seen.Buttons.push_back(caption);
    seen.ButtonRects[caption] = RectIn(box, button);
    seen.ButtonStyles[caption] = GetWindowLongPtrW(button, GWL_STYLE);
    seen.ButtonEnabled[caption] = IsWindowEnabled(button) != FALSE;
    seen.ButtonWindows[caption] = button;
  }
  return seen;
}

// Waits 200 ms so the box has painted, then saves a capture of it as a PNG in the screenshot
// folder for a person to look at. It checks nothing.
void KeepScreenshot(HWND box, const char* name) {
  Sleep(200);  // painted
  WritePngFile(ScreenshotFolder() / name, CaptureWindow(box));
}

// An exception of this program's own, with the shipped settings.
std::shared_ptr<TISWException> MakeException(bool canContinue = true, TExceptType type = etNormal) {
  // Static, so the address stored in the facts stays valid after MakeException returns.
  static const std::runtime_error object("Access violation at address 0000000140001234.");
  TExceptionFacts facts;
  facts.Type = type;
  // A freeze has no thrown object, so for etFrozen both the object and its type are null.
  facts.Object = type == etFrozen ? nullptr : &object;
  facts.ObjectType = type == etFrozen ? nullptr : &typeid(object);
  facts.CrashedThreadId = GetCurrentThreadId();
  facts.CanContinue = canContinue;
  // Unless a test overrides a setting, the full-box captions, title and message the tests expect
  // come from these settings.
  auto exception = CreateSWException(facts, MainModuleSettings(0));
  exception->SetCreateBugReport(false);  // no report needed; the box must not wait for one
  return exception;
}

// Runs the box on this thread while user looks at it and ends it from another; answers
// what the box asked of the exception object's actions, in order.
// send, when given, is the delivery of the box's send.
TCalls RunBox(const std::shared_ptr<TISWException>& exception, TBoxForm form, const std::function<void(HWND box)>& user,
              HWND* freezeWindow = nullptr,
              std::function<void(const std::shared_ptr<TISWException>&, HWND)> send = nullptr) {
  // The callbacks below capture calls and freezeWindow by reference. They are installed only until
  // SetExceptionActions({}) after the box ends, so no later box can reach these locals.
  TCalls calls;
  TExceptionActions actions;
  // Each action the box requests is recorded by name; the handler answers false to every one.
  actions.RunActionHandlers = [&](TExceptAction action, HWND, const std::shared_ptr<TISWException>&) {
    calls.push_back(ActionName(action));
    return false;
  };
  actions.Restart = [&](const std::shared_ptr<TISWException>&) { calls.push_back("restarted"); };
  actions.Close = [&](const std::shared_ptr<TISWException>&) { calls.push_back("closed"); };
  actions.RequestFreezeAnswer = [&](HWND window) {
    calls.push_back("freeze answer asked");
    // The window handed over for the freeze answer is passed back, so the freeze test can check
    // that it is the box itself.
    if (freezeWindow) *freezeWindow = window;
  };
  // Null unless a test supplies its own delivery for the box's send.
  actions.SendReport = std::move(send);
  SetExceptionActions(actions);
  // The box runs its message loop on this thread, so the user acts from another thread and talks
  // to it through messages.
  std::thread userThread([&] {
    // user receives null if no box appeared within about ten seconds.
    user(WaitForBox());
    // A box the user left open (a failed expectation) is closed, so that the test ends.
    for (int wait = 0; wait < 500; ++wait) {
      const std::vector<HWND> boxes = OwnBoxes();
      if (boxes.empty()) break;
      const HWND left = boxes.front();
      if (wait >= 250) PostMessageW(left, WM_USER + 779, 0, 0);
      Sleep(20);
    }
  });
  // Blocks until the box and any box it brings back have ended.
  RunExceptionBox(exception, form, false);
  // Joined before the actions are cleared and calls is returned, because the user thread still
  // uses both.
  userThread.join();
  SetExceptionActions({});
  return calls;
}

// Posted rather than sent, so the user thread does not block while the box's thread handles the
// click, which can run actions or open a new box.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// Returns once the box's loop takes messages: keys pressed before could come after a
// message posted later.
void WaitUntilAnswering(HWND box) { SendMessageW(box, WM_NULL, 0, 0); }

// Keyboard input goes to the foreground window, so the box is brought forward first. SendInput
// then injects a press followed by a release.
void PressKey(HWND box, WORD key) {
  // A key injected before the box's loop answers could arrive after messages the test posts later.
  WaitUntilAnswering(box);
  SetForegroundWindow(box);
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = key;
  // The second event releases the key; without it the key would stay down into later input.
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
}

TEST(SimpleBox, ShowsTheMessageBesideTheIconAboveACentredOkButton) {
  TSeenBox seen;
  RunBox(MakeException(), bfSimpleBox, [&](HWND box) {
    seen = Look(box);
    KeepScreenshot(box, "exception_simple_box.png");
    Click(ButtonWithText(box, L"&OK"));
  });
  ASSERT_TRUE(seen.Found);
  // The simple box's title is the program name without ".exe", unlike the full box's title.
  EXPECT_EQ(seen.Title, L"crash_dialog_window_tests");
  EXPECT_EQ(seen.Message, L"Access violation at address 0000000140001234.");
  // The icon (an empty caption) and OK.
  EXPECT_EQ(seen.Buttons, (std::vector<std::wstring>{L"", L"&OK"}));
  const RECT ok = seen.ButtonRects[L"&OK"];
  EXPECT_EQ(seen.Focused, seen.ButtonWindows[L"&OK"]);
  EXPECT_TRUE(seen.ExStyle & WS_EX_TOPMOST);
  EXPECT_FALSE(seen.Sizable);
  EXPECT_TRUE(seen.Closable);
  // OK is the default push button, which is how Enter presses it.
  EXPECT_EQ(seen.ButtonStyles[L"&OK"] & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  // The message right of the icon; the button inside the box, below the message, in the
  // middle.
  EXPECT_GE(seen.Text.left, seen.ButtonRects[L""].right);
  EXPECT_GE(ok.top, seen.Text.bottom);
  EXPECT_LE(ok.bottom, seen.Client.bottom);
  // OK's left plus right edges equal the client width when its middle is the client's middle. For
  // example, a 300-pixel client with the button from 90 to 210 gives 300. The tolerance of 6
  // allows a shift of 3 pixels.
  EXPECT_LE(std::abs((ok.left + ok.right) - seen.Client.right), 6);
}

// Each way of ending is tried with a continuable and a non-continuable exception. Every way
// continues when it may, and otherwise asks for close, which is followed by the close itself.
TEST(SimpleBox, EveryWayOfEndingItDecidesAsTheExceptionAllows) {
  const struct {
    const char* Case;
    std::function<void(HWND box)> End;
  } ends[] = {
      {"OK clicked", [](HWND box) { Click(ButtonWithText(box, L"&OK")); }},
      {"Enter", [](HWND box) { PressKey(box, VK_RETURN); }},
      {"Escape", [](HWND box) { PressKey(box, VK_ESCAPE); }},
      {"close button", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const auto& end : ends) {
    for (const bool canContinue : {true, false}) {
      const TCalls calls = RunBox(MakeException(canContinue), bfSimpleBox, end.End);
      EXPECT_EQ(calls, (canContinue ? TCalls{"continue"} : TCalls{"close", "closed"}))
          << end.Case << (canContinue ? ", continuable" : ", not continuable");
      // After RunBox returns, no box of this process may be left open.
      EXPECT_TRUE(OwnBoxes().empty()) << end.Case;
    }
  }
}

TEST(SimpleBox, ALongMessageIsWrappedWithinTheScreen) {
  std::u16string message;
  // 400 words, far more than fits on one line of the box.
  for (int word = 0; word < 400; ++word) message += u"overflow ";
  message += std::u16string(300, u'x');  // one word longer than a line
  const auto exception = MakeException();
  exception->SetExceptMessage(message);
  TSeenBox seen;
  RunBox(exception, bfSimpleBox, [&](HWND box) {
    seen = Look(box);
    Click(ButtonWithText(box, L"&OK"));
  });
  ASSERT_TRUE(seen.Found);
  // The width is bounded by two thirds of the screen plus 80 pixels, and the height by the
  // screen's height.
  EXPECT_LE(seen.Client.right, GetSystemMetrics(SM_CXSCREEN) * 2 / 3 + 80);
  EXPECT_LE(seen.Client.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_GT(seen.Text.bottom - seen.Text.top, 40);  // several lines
  EXPECT_GE(seen.ButtonRects[L"&OK"].top, seen.Text.bottom);
}

// Opens the clipboard without an owner window. Returns empty text when the clipboard cannot be
// opened or holds no Unicode text.
std::wstring ClipboardText() {
  std::wstring copied;
  if (OpenClipboard(nullptr)) {
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      // The text is copied out before GlobalUnlock, since the pointer is valid only while the
      // memory is locked.
      copied = static_cast<const wchar_t*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
  }
  return copied;
}

// Waits until the box answers, brings it forward and types Ctrl+C. The 300 ms pause gives the box
// time to fill the clipboard before it is read.
void PressCtrlC(HWND box) {
  WaitUntilAnswering(box);
  SetForegroundWindow(box);
  TypeCtrlC();
  Sleep(300);
}

// The simple box copies its message.
TEST(SimpleBox, CtrlCCopiesTheMessage) {
  const auto exception = MakeException();
  exception->SetExceptMessage(u"Stack overflow in worker thread.");
  RunBox(exception, bfSimpleBox, [](HWND box) {
    PressCtrlC(box);
    Click(ButtonWithText(box, L"&OK"));
  });
  EXPECT_EQ(ClipboardText(), L"Stack overflow in worker thread.");
}

TEST(FullBox, TheShippedSettingsShowFiveButtonsBesideTheMessage) {
  TSeenBox seen;
  const TCalls calls = RunBox(MakeException(), bfFullBox, [&](HWND box) {
    seen = Look(box);
    KeepScreenshot(box, "exception_full_box.png");
    PostMessageW(box, WM_USER + 779, 0, 0);
  });
  ASSERT_TRUE(seen.Found);
  // WM_USER + 779 is 1803, which ends the box without asking for any action.
  EXPECT_TRUE(calls.empty()) << "1803 closes the box without an action";
  EXPECT_EQ(seen.Title, L"crash_dialog_window_tests.exe");  // TitleBar: the program's file name
  EXPECT_EQ(seen.Message, L"An error occurred in the application.");
  EXPECT_EQ(seen.Buttons, (std::vector<std::wstring>{L"", L"send bug report", L"show bug report",
                                                     L"continue application", L"restart application",
                                                     L"close application"}));
  // The icon is included in this check, so every button in this look is owner-drawn.
  for (const auto& [caption, style] : seen.ButtonStyles) {
    EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW) << std::string(caption.begin(), caption.end());
  }
  EXPECT_FALSE(seen.Sizable);
  // The right group in one column at the right edge, one row above the left group's.
  const RECT send = seen.ButtonRects[L"send bug report"];
  const RECT show = seen.ButtonRects[L"show bug report"];
  const RECT next = seen.ButtonRects[L"continue application"];
  const RECT restart = seen.ButtonRects[L"restart application"];
  const RECT close = seen.ButtonRects[L"close application"];
  // Send and show share the top row. Close ends the right column on that same row, so continue and
  // restart stand above it and the right group starts higher than the left.
  EXPECT_EQ(send.top, show.top);
  EXPECT_EQ(close.top, send.top);
  EXPECT_LT(next.top, restart.top);
  EXPECT_LT(restart.top, close.top);
  EXPECT_EQ(next.left, close.left);
  EXPECT_EQ(next.right - next.left, close.right - close.left);
  // The right column ends within 8 pixels of the client's right edge.
  EXPECT_LE(seen.Client.right - close.right, 8);
  EXPECT_LE(show.right, next.left);
  // The focus on the first button: FocusedBtn 0 is send.
  EXPECT_EQ(seen.Focused, seen.ButtonWindows[L"send bug report"]);
}

TEST(FullBox, SettingsChooseTheButtonsTheirCaptionsAndLook) {
  const auto exception = MakeException();
  // Save and print are added, restart is removed and close is renamed, changing the button list as
  // well as the captions.
  exception->SetSaveBtnVisible(true);
  exception->SetPrintBtnVisible(true);
  exception->SetRestartBtnVisible(false);
  exception->SetCloseBtnCaption(u"quit");
  // The placeholders are replaced by the object's class name and the message, giving
  // "std::runtime_error: Access violation ...".
  exception->SetExceptMsg(u"%exceptClass%: %exceptMsg%");
  exception->SetTitleBar(u"crashed");
  // Classic, non-owner-drawn buttons, whose height is checked below.
  exception->SetNoOwnerDrawButtons(true);
  exception->SetFocusedButton(bCloseApplication);
  TSeenBox seen;
  RunBox(exception, bfFullBox, [&](HWND box) {
    seen = Look(box);
    KeepScreenshot(box, "exception_full_box_classic.png");
    PostMessageW(box, WM_USER + 779, 0, 0);
  });
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(seen.Title, L"crashed");
  EXPECT_EQ(seen.Message, L"std::runtime_error: Access violation at address 0000000140001234.");
  EXPECT_EQ(seen.Buttons, (std::vector<std::wstring>{L"", L"send bug report", L"save bug report", L"print bug report",
                                                     L"show bug report", L"continue application", L"quit"}));
  EXPECT_EQ(seen.ButtonRects[L"quit"].bottom - seen.ButtonRects[L"quit"].top, 26);  // classic buttons are higher
  EXPECT_EQ(seen.Focused, seen.ButtonWindows[L"quit"]);
}

TEST(FullBox, EachButtonActsThroughTheExceptionWithTheBoxAsParent) {
  const struct {
    const wchar_t* Button;
    TCalls Expected;
  } cases[] = {
      // Send, save and print leave the box open (the test closes it with 1803).
      {L"send bug report", {"send", "sent"}},
      {L"save bug report", {"save", "saved"}},
      {L"print bug report", {"print", "printed"}},
      {L"continue application", {"continue"}},
      {L"restart application", {"restart", "restarted"}},
      {L"close application", {"close", "closed"}},
  };
  // Each button is tried on a fresh exception with save and print shown. After the click the user
  // waits up to a second (100 × 10 ms) for the box to end itself, and closes it with 1803
  // otherwise.
  for (const auto& c : cases) {
    const auto exception = MakeException();
    exception->SetSaveBtnVisible(true);
    exception->SetPrintBtnVisible(true);
    const TCalls calls = RunBox(exception, bfFullBox, [&](HWND box) {
      Click(ButtonWithText(box, c.Button));
      for (int wait = 0; wait < 100 && IsWindow(box); ++wait) Sleep(10);
      if (IsWindow(box)) PostMessageW(box, WM_USER + 779, 0, 0);
    });
    EXPECT_EQ(calls, c.Expected) << std::string(c.Button, c.Button + wcslen(c.Button));
  }
}

// Whether upper comes before lower in the z-order of the top-level windows.
bool StandsAbove(HWND upper, HWND lower) {
  // Walks the windows below upper in z-order. Finding lower means upper stands above it. The walk
  // returns false when lower is absent, or when lower is upper itself, since the walk starts after
  // upper.
  for (HWND window = GetWindow(upper, GW_HWNDNEXT); window; window = GetWindow(window, GW_HWNDNEXT)) {
    if (window == lower) return true;
  }
  return false;
}

// Reads the topmost flag from the extended style.
bool IsTopmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The visible window of the class that the process shows, within ten seconds.
HWND WaitForWindowOf(DWORD processId, const wchar_t* className) {
  // Searches top-level windows of that class owned by the process, for up to 500 rounds of 20 ms,
  // about ten seconds; returns null otherwise.
  for (int attempt = 0; attempt < 500; ++attempt) {
    for (HWND window = FindWindowExW(nullptr, nullptr, className, nullptr); window;
         window = FindWindowExW(nullptr, window, className, nullptr)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == processId && IsWindowVisible(window)) return window;
    }
    Sleep(20);
  }
  return nullptr;
}

TEST(FullBox, TheMailProgramsLateWindowStandsAboveTheBoxUntilTheUserComesBackToTheBox) {
  // A mail link only starts the mail program, whose compose window comes a second later
  // and stays as long as the user writes: the box must not cover it meanwhile.
  const auto exception = MakeException();
  // MAPI is off and mailto on, so the send goes through the Mailto hook installed below.
  exception->SetMailViaMapi(false);
  exception->SetMailViaMailto(true);
  PROCESS_INFORMATION mailProgram{};
  std::atomic<bool> mailProgramStarted{false};
  RECT composePlace{};
  TMailProgram program;
  // The hook starts a helper program and gives it the compose window's left, top, width and height
  // on its command line. The started flag is atomic because the user thread polls it while the
  // hook sets it.
  program.Mailto = [&](const std::u16string&, const std::u16string&, const std::u16string&) {
    // composePlace is read when the hook runs, which happens only after the send click, by which
    // time the user thread has filled it in.
    std::wstring commandLine = L"\"" PALVETTA_LATE_MAIL_WINDOW L"\" " + std::to_wstring(composePlace.left) + L" " +
                               std::to_wstring(composePlace.top) + L" " +
                               std::to_wstring(composePlace.right - composePlace.left) + L" " +
                               std::to_wstring(composePlace.bottom - composePlace.top);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    mailProgramStarted = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &mailProgram) != FALSE;
    return mailProgramStarted.load();
  };
  // The mail program is global; the previous one is restored after the run, so other tests keep
  // it.
  const TMailProgram before = GetMailProgram();
  SetMailProgram(program);
  // The box's send delivers the report through SendReport, with the box as parent window.
  const auto send = [](const std::shared_ptr<TISWException>& e, HWND parent) {
    SendReport(u"date/time : now\r\n", nullptr, parent, nullptr, false, e, false, false);
  };
  HWND compose = nullptr;
  // Each starts as the opposite of what the test expects, so a step that never ran fails its
  // expectation.
  bool composeAbove = false, boxTopmostMeanwhile = true, boxBackOnTop = false;
  RunBox(
      exception, bfFullBox,
      [&](HWND box) {
        RECT boxRect{};
        GetWindowRect(box, &boxRect);
        // Over the box's lower right part; the box's message stays free for the user's click.
        const int width = boxRect.right - boxRect.left, height = boxRect.bottom - boxRect.top;
        // The window spans from the box's centre to 40 pixels past its lower-right corner. For a
        // 400 × 300 box at (100, 100), that is (300, 250) to (540, 440), which leaves the
        // upper-left message area free.
        composePlace = {boxRect.left + width / 2, boxRect.top + height / 2, boxRect.right + 40, boxRect.bottom + 40};
        WaitUntilAnswering(box);
        // The pointer first rests on the button, as a user's does before the click.
        const POINT sendButton = CentreOf(ButtonWithText(box, L"send bug report"));
        SetCursorPos(sendButton.x, sendButton.y);
        Sleep(300);
        // Up to three attempts, each clicking until the hook reports that the helper started.
        for (int click = 0; click < 3 && !mailProgramStarted; ++click) {
          ClickUntil(sendButton, [&] { return mailProgramStarted.load(); });
        }
        compose = mailProgramStarted ? WaitForWindowOf(mailProgram.dwProcessId, L"PalvettaLateMailWindow") : nullptr;
        if (compose) {
          // Gives a box that would retake the top half a second to do so before the order is
          // checked.
          Sleep(500);  // time for a box that would take its place on top again
          composeAbove = StandsAbove(compose, box);
          boxTopmostMeanwhile = IsTopmost(box);
          // A click on the message is one on the box (a press on its caption would move it).
          const POINT message = CentreOf(FindWindowExW(box, nullptr, L"Static", nullptr));
          // Clicks the message until the box is topmost again and above the compose window.
          boxBackOnTop = ClickUntil(message, [&] { return IsTopmost(box) && StandsAbove(box, compose); });
          PostMessageW(compose, WM_CLOSE, 0, 0);
        }
        PostMessageW(box, WM_USER + 779, 0, 0);
      },
      nullptr, send);
  SetMailProgram(before);
  ASSERT_TRUE(mailProgramStarted) << "the mail link started no mail program";
  // Waits up to ten seconds for the helper to end after its WM_CLOSE, then closes both handles
  // that CreateProcessW returned.
  EXPECT_EQ(WaitForSingleObject(mailProgram.hProcess, 10000), WAIT_OBJECT_0);
  CloseHandle(mailProgram.hThread);
  CloseHandle(mailProgram.hProcess);
  ASSERT_TRUE(compose) << "the mail program showed no window";
  EXPECT_TRUE(composeAbove) << "the box covers the mail program's window";
  EXPECT_FALSE(boxTopmostMeanwhile);
  EXPECT_TRUE(boxBackOnTop) << "a click on the box did not make it topmost again";
}

// Show ends the first box and brings up a new one carrying the report. It also turns off the
// automatic continue and turns on showing the report.
TEST(FullBox, ShowingTheReportBringsTheBoxBackWithTheReportArea) {
  const auto exception = MakeException();
  exception->SetAutoContinue(true);
  TSeenBox first, second;
  const TCalls calls = RunBox(exception, bfFullBox, [&](HWND box) {
    first = Look(box);
    Click(ButtonWithText(box, L"show bug report"));
    // The first box is passed, so the wait finds only the new one.
    const HWND again = WaitForBox(box);
    second = Look(again);
    KeepScreenshot(again, "exception_full_box_with_report.png");
    PostMessageW(again, WM_USER + 779, 0, 0);
  });
  EXPECT_EQ(calls, TCalls{"show"});
  ASSERT_TRUE(second.Found);
  EXPECT_NE(second.Box, first.Box);
  // Sizeable, at least 664 wide and far higher; the report is shown, so its button is not.
  EXPECT_TRUE(second.Style & WS_THICKFRAME);
  EXPECT_GE(second.Client.right, 664);
  EXPECT_GT(second.Client.bottom, first.Client.bottom + 400);
  EXPECT_FALSE(second.ButtonWindows.count(L"show bug report"));
  // Nothing automatic any more.
  EXPECT_FALSE(exception->GetAutoContinue());
  EXPECT_TRUE(exception->GetAutoShowBugReport());
}

TEST(FullBox, TheReportsTabsFillTheAreaBelowTheButtonsAndGrowWithTheBox) {
  const auto exception = MakeException();
  exception->SetAutoShowBugReport(true);
  exception->SetCreateBugReport(true);
  RECT client{}, tabs{}, grown{};
  int tabCount = 0;
  RunBox(exception, bfFullBox, [&](HWND box) {
    // Without a tab control the user returns at once; the rectangles stay zero and the assertion
    // on tabs.right fails.
    const HWND tabControl = FindWindowExW(box, nullptr, L"SysTabControl32", nullptr);
    if (!tabControl) return;
    GetClientRect(box, &client);
    tabs = RectIn(box, tabControl);
    // The report comes in while the box shows (message 1801): tabs appear.
    for (int wait = 0; wait < 250 && tabCount == 0; ++wait) {
      tabCount = static_cast<int>(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0));
      if (tabCount == 0) Sleep(20);
    }
    KeepScreenshot(box, "exception_full_box_with_report_tabs.png");
    RECT frame{};
    GetWindowRect(box, &frame);
    // Grows the frame by 100 × 50 pixels; the tab control must grow by exactly the same amounts.
    SetWindowPos(box, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER);
    grown = RectIn(box, tabControl);
    PostMessageW(box, WM_USER + 779, 0, 0);
  });
  ASSERT_GT(tabs.right, 0) << "no tab control";
  EXPECT_GT(tabCount, 0);
  EXPECT_LE(tabs.left, 5);
  EXPECT_GE(tabs.right, client.right - 6);
  EXPECT_GT(tabs.bottom - tabs.top, 400);
  EXPECT_EQ(grown.right - grown.left, tabs.right - tabs.left + 100);
  EXPECT_EQ(grown.bottom - grown.top, tabs.bottom - tabs.top + 50);
}

// A header a little longer than the area shows (the shipped settings' lines and some
// an assistant would add) makes the box taller, so that every line shows.
TEST(FullBox, TheReportsTabsGrowToShowAHeaderALittleTooLongForThem) {
  const auto exception = MakeException();
  exception->SetAutoShowBugReport(true);
  exception->SetCreateBugReport(true);
  const auto header = exception->GetBugReportHeader();
  for (int line = header->GetItemCount(); line < 40; ++line) {
    header->SetContent(u"added line " + std::u16string(1, static_cast<char16_t>(u'A' + line % 26)) +
                           std::u16string(1, static_cast<char16_t>(u'a' + line / 26)),
                       u"value");
  }
  int rows = 0;
  int rowsShown = 0;
  RECT tabs{};
  RunBox(exception, bfFullBox, [&](HWND box) {
    const HWND tabControl = FindWindowExW(box, nullptr, L"SysTabControl32", nullptr);
    if (!tabControl) return;
    tabs = RectIn(box, tabControl);
    // The view is made anew each time the completion changes the header: asked again
    // until one answers.
    for (int attempt = 0; attempt < 100 && rowsShown == 0; ++attempt) {
      const HWND list = FindWindowExW(tabControl, nullptr, L"SysListView32", nullptr);
      rows = list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
      // Counts the rows that fully fit; rowsShown ≥ rows means every header line shows without
      // scrolling.
      rowsShown = list ? static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)) : 0;
      if (rowsShown == 0) Sleep(20);
    }
    KeepScreenshot(box, "exception_full_box_grown_for_its_header.png");
    PostMessageW(box, WM_USER + 779, 0, 0);
  });
  ASSERT_GE(rows, 40);
  EXPECT_GE(rowsShown, rows);
  // Taller than the area the box gives its report at first (491 pixels less its margins).
  EXPECT_GT(tabs.bottom - tabs.top, 491);
}

TEST(FullBox, MessagesFromOtherThreads) {
  const struct {
    const char* Case;
    bool CanContinue;
    // Each message with its wParam and lParam, posted in order.
    std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> Messages;
    TCalls Expected;
    int Boxes;
  } cases[] = {
      {"1803 closes", true, {{WM_USER + 779, {0, 0}}}, {}, 1},
      {"WM_CLOSE continues", true, {{WM_CLOSE, {0, 0}}}, {"continue"}, 1},
      {"WM_CLOSE closes what cannot continue", false, {{WM_CLOSE, {0, 0}}}, {"close", "closed"}, 1},
      // A report change only touches the report's tabs; the freeze's answer closes.
      {"1801, then the freeze's answer",
       true,
       {{WM_USER + 777, {1357, 2468}}, {WM_NULL, {0, 0}}, {WM_NULL, {777, 777}}},
       {},
       1},
      {"1802 shows the report", true, {{WM_USER + 778, {0, 0}}}, {"show"}, 2},
  };
  for (const auto& c : cases) {
    int boxes = 0;
    const TCalls calls = RunBox(MakeException(c.CanContinue), bfFullBox, [&](HWND box) {
      ++boxes;
      // Waits 100 ms before each message, and the box must still exist for each one, so only the
      // last message of a case may end it.
      for (const auto& [message, parameters] : c.Messages) {
        Sleep(100);
        EXPECT_TRUE(IsWindow(box)) << c.Case << ": gone before message " << message;
        PostMessageW(box, message, parameters.first, parameters.second);
      }
      // Up to two seconds for the box to end after the last message.
      for (int wait = 0; wait < 200 && IsWindow(box); ++wait) Sleep(10);
      EXPECT_FALSE(IsWindow(box)) << c.Case;
      // Only a case that expects two boxes waits for another one; it closes that box with 1803.
      if (const HWND again = c.Boxes > 1 ? WaitForBox(box) : nullptr) {
        ++boxes;
        PostMessageW(again, WM_USER + 779, 0, 0);
      }
    });
    EXPECT_EQ(calls, c.Expected) << c.Case;
    EXPECT_EQ(boxes, c.Boxes) << c.Case;
  }
}

TEST(FullBox, ClosingTheWindowEndsEvenABoxWithoutContinueRestartOrClose) {
  const auto exception = MakeException();
  // Member-function pointers hide all three buttons of the right group.
  for (const auto hide : {&TISWException::SetContinueBtnVisible, &TISWException::SetRestartBtnVisible,
                          &TISWException::SetCloseBtnVisible}) {
    ((*exception).*hide)(false);
  }
  TSeenBox seen;
  const TCalls calls = RunBox(exception, bfFullBox, [&](HWND box) {
    seen = Look(box);
    KeepScreenshot(box, "exception_full_box_left_group_only.png");
    PostMessageW(box, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(seen.Buttons, (std::vector<std::wstring>{L"", L"send bug report", L"show bug report"}));
  // WM_CLOSE still ends this box, asking for close even though no close button shows.
  EXPECT_EQ(calls, (TCalls{"close", "closed"}));
}

TEST(FullBox, ContinueWithoutAWayOnIsDisabledBesideRestartAndClose) {
  TSeenBox seen;
  RunBox(MakeException(false), bfFullBox, [&](HWND box) {
    seen = Look(box);
    PostMessageW(box, WM_USER + 779, 0, 0);
  });
  // A non-continuable exception still shows continue, but disabled.
  EXPECT_FALSE(seen.ButtonEnabled[L"continue application"]);
  EXPECT_TRUE(seen.ButtonEnabled[L"close application"]);
}

TEST(FullBox, EscapeF1AndTheCountdownPressTheRightButton) {
  const struct {
    const char* Case;
    std::function<void(TISWException&)> Set;
    std::function<void(HWND)> User;
    TCalls Expected;
    // Lower bound on the run time. The countdowns of AutoDelay 1 must take at least 900 ms. The
    // stopped case must reach 1400 ms, since its user waits 1500 ms after the click, long enough
    // for restart to have fired had the countdown kept going.
    int MinimumMs;
  } cases[] = {
      {"Escape with the focus on restart", [](TISWException& e) { e.SetFocusedButton(bRestartApplication); },
       [](HWND box) { PressKey(box, VK_ESCAPE); }, {"restart", "restarted"}, 0},
      {"F1 asks for help", [](TISWException&) {},
       [](HWND box) {
         PressKey(box, VK_F1);
         Sleep(300);
         PostMessageW(box, WM_USER + 779, 0, 0);
       },
       {"help"}, 0},
      {"countdown to continue", [](TISWException& e) {
         e.SetAutoContinue(true);
         e.SetAutoDelay(1);
       }, [](HWND) {},
       {"continue"}, 900},
      {"countdown to close", [](TISWException& e) {
         e.SetAutoClose(1);
         e.SetAutoDelay(1);
       }, [](HWND) {},
       {"close", "closed"}, 900},
      // Pressing another button stops it.
      {"countdown stopped by a button", [](TISWException& e) {
         e.SetAutoRestart(1);
         e.SetAutoDelay(1);
       },
       [](HWND box) {
         Click(ButtonWithText(box, L"send bug report"));
         Sleep(1500);
         PostMessageW(box, WM_USER + 779, 0, 0);
       },
       {"send", "sent"}, 1400},
  };
  for (const auto& c : cases) {
    const auto exception = MakeException();
    c.Set(*exception);
    const DWORD start = GetTickCount();
    const TCalls calls = RunBox(exception, bfFullBox, c.User);
    // DWORD subtraction gives the right span even if the tick count wraps between the two
    // readings.
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(calls, c.Expected) << c.Case;
    EXPECT_GE(took, static_cast<DWORD>(c.MinimumMs)) << c.Case;
    // Ten seconds is under the time after which RunBox's cleanup starts closing a box left open.
    EXPECT_LT(took, 10000u) << c.Case;
  }
}

TEST(FullBox, CtrlCCopiesTheReportOnlyWhenTheBoxShowsIt) {
  for (const bool showsReport : {false, true}) {
    const auto exception = MakeException();
    // With the report shown, Ctrl+C copies the report; otherwise it copies the message.
    exception->SetAutoShowBugReport(showsReport);
    exception->SetCreateBugReport(true);
    RunBox(exception, bfFullBox, [](HWND box) {
      PressCtrlC(box);
      PostMessageW(box, WM_USER + 779, 0, 0);
    });
    // The report as far as it is made: its header names the exception's class.
    const std::wstring copied = ClipboardText();
    if (showsReport) {
      EXPECT_NE(copied.find(L"exception class"), std::wstring::npos) << std::string(copied.begin(), copied.end());
    } else {
      EXPECT_EQ(copied, L"Access violation at address 0000000140001234.");
    }
  }
}

// Global, because SetMakerSite takes a plain function pointer, which cannot capture a local.
std::u16string gOpenedSite;
void NoteSite(const std::u16string& address) { gOpenedSite = address; }

TEST(FullBox, TheMakerLabelOpensTheProgramsSite) {
  SetMakerSite(u"https://www.palvetta.example", &NoteSite);
  gOpenedSite.clear();
  RunBox(MakeException(), bfFullBox, [](HWND box) {
    // The label stands right-aligned just below the lowest button.
    RECT client{};
    GetClientRect(box, &client);
    const RECT close = RectIn(box, ButtonWithText(box, L"close application"));
    // Presses 20 pixels from the client's right edge and 9 pixels below close's bottom edge, where
    // the label stands.
    PostMessageW(box, WM_LBUTTONDOWN, 0, MAKELPARAM(client.right - 20, close.bottom + 9));
    Sleep(300);
    PostMessageW(box, WM_USER + 779, 0, 0);
  });
  EXPECT_EQ(gOpenedSite, u"https://www.palvetta.example");
  // Sets the site back to empty, so later tests do not find it set.
  SetMakerSite(u"", &NoteSite);
}

TEST(DetailBox, OkAndDetailsSideBySideAndDetailsShowTheFullBoxWithTheReport) {
  TSeenBox seen;
  const TCalls calls = RunBox(MakeException(), bfDetailBox, [&](HWND box) {
    seen = Look(box);
    KeepScreenshot(box, "exception_detail_box.png");
    Click(ButtonWithText(box, L"&Details"));
    const HWND full = WaitForBox(box);
    EXPECT_TRUE(full && ButtonWithText(full, L"continue application"));
    if (full) PostMessageW(full, WM_CLOSE, 0, 0);
  });
  ASSERT_TRUE(seen.Found);
  EXPECT_EQ(seen.Title, L"crash_dialog_window_tests");
  EXPECT_EQ(seen.Buttons, (std::vector<std::wstring>{L"", L"&Details", L"&OK"}));
  EXPECT_EQ(seen.ButtonRects[L"&OK"].top, seen.ButtonRects[L"&Details"].top);
  EXPECT_LT(seen.ButtonRects[L"&OK"].right, seen.ButtonRects[L"&Details"].left);
  // Details records "show"; closing the full box with WM_CLOSE then continues, because this
  // exception can continue.
  EXPECT_EQ(calls, (TCalls{"show", "continue"}));
}

TEST(SimpleBox, ShowDetailsClosesItWithoutShowingTheReport) {
  int boxes = 0;
  const TCalls calls = RunBox(MakeException(), bfSimpleBox, [&](HWND box) {
    ++boxes;
    // 1802 asks the simple box for the report. It ends without a second box: WaitForBox gives up
    // after about ten seconds and boxes stays 1.
    PostMessageW(box, WM_USER + 778, 0, 0);
    if (const HWND again = WaitForBox(box)) {
      ++boxes;
      PostMessageW(again, WM_USER + 779, 0, 0);
    }
  });
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(calls, TCalls{"show"});
}

TEST(FreezeBox, AsksForTheFreezesEndAndClosesWhenItComes) {
  HWND asked = nullptr;
  HWND shown = nullptr;
  TSeenBox seen;
  // The freeze box asks, with its own window, for the freeze's end. WM_NULL with 777 in both
  // parameters is that answer, and it ends the box without any action.
  const TCalls calls = RunBox(MakeException(true, etFrozen), bfFullBox,
                              [&](HWND box) {
                                shown = box;
                                seen = Look(box);
                                PostMessageW(box, WM_NULL, 777, 777);
                              },
                              &asked);
  EXPECT_EQ(asked, shown);
  EXPECT_EQ(seen.Message, L"The application seems to be frozen.");
  EXPECT_EQ(calls, TCalls{"freeze answer asked"});
}

}  // namespace
}  // namespace palvetta
