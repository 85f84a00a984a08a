// The exception box beside the program's main window, as a user meets them: the box of
// the shipped settings runs on a thread of its own, with the presenter's actions and the
// shipped send assistant; the main window stands for the program's, a list that moves its
// selection to the item a typed letter begins, as the command palette does. Clicks and
// keys go through the system's input.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "crash/capture/win/exception_presenter.h"
#include "crash/capture/win/process_exception.h"
#include "crash/delivery/transport_order.h"
#include "crash/delivery/win/mail_program.h"
#include "crash/dialog/win/exception_box.h"
#include "crash/report/win/short_report_exception.h"
#include "support/temp_folder.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

constexpr wchar_t kMainClass[] = L"BoxNeighbourMainWindow";
constexpr wchar_t kBoxClass[] = L"StackwardWndClass";
constexpr wchar_t kPageClass[] = L"swWzAssistantWnd";
// A page's controls: 100 + the item's index (0 Continue, 1 Skip, 2 Cancel).
constexpr int kContinue = 100, kSkip = 101, kCancel = 102, kEmailEdit = 106;
// The list's first item is selected; "c" would select the third.
constexpr const wchar_t* kListItems[] = {L"apple", L"banana", L"cherry", L"date"};

// The main window gives the keyboard to its list whenever it is activated, as the
// program's main window gives it back to the control that had it.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    SetFocus(GetWindow(window, GW_CHILD));
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Dispatches this thread's messages until the condition holds; false when it did not
// within the time.
bool PumpUntil(const std::function<bool()>& condition, int seconds = 10) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  while (!condition()) {
    if (GetTickCount64() > end) return false;
    DispatchThreadMessages();
    Sleep(5);
  }
  return true;
}

// Dispatches this thread's messages for a while: what the input started has settled.
void Settle() {
  for (int step = 0; step < 60; ++step) {
    DispatchThreadMessages();
    Sleep(5);
  }
}

// This process's visible top-level window of the class, null when there is none.
HWND OwnWindowOfClass(const wchar_t* className) {
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[64] = {};
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetClassNameW(window, name, 64) &&
        std::wstring_view(name) == className) {
      return window;
    }
  }
  return nullptr;
}

void ClickOn(HWND control) { ClickAt(CentreOf(control)); }

bool IsTopmost(HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

HWND FirstVisibleTopLevelWindow() {
  HWND window = GetTopWindow(nullptr);
  while (window && !IsWindowVisible(window)) window = GetWindow(window, GW_HWNDNEXT);
  return window;
}

bool IsAbove(HWND upper, HWND lower) {
  for (HWND window = GetWindow(upper, GW_HWNDNEXT); window; window = GetWindow(window, GW_HWNDNEXT))
    if (window == lower) return true;
  return false;
}

// The next assistant page, once the one before (if any) is gone.
HWND NextPage(HWND before) {
  HWND page = nullptr;
  PumpUntil([&] { return (page = OwnWindowOfClass(kPageClass)) != nullptr && page != before; });
  return page;
}

class BoxBesideMainWindow : public testing::Test {
 protected:
  BoxBesideMainWindow() {
    InstallExceptionPresenter();
    TMailProgram mail;
    mail.Mapi = [this](const std::u16string&, const std::u16string&, const std::u16string&, bool, HWND,
                       const std::vector<std::u16string>&, const std::vector<std::u16string>&) {
      ++FMails;
      return static_cast<int>(srSent);
    };
    SetMailProgram(mail);
    CreateMainWindow();
  }
  ~BoxBesideMainWindow() override {
    // A page or a box a failed expectation left open is closed, so that the test ends.
    PumpUntil([] {
      for (const wchar_t* className : {kPageClass, kBoxClass})
        if (const HWND window = OwnWindowOfClass(className)) {
          PostMessageW(window, WM_CLOSE, 0, 0);
          return false;
        }
      return true;
    });
    if (FBoxThread.joinable()) FBoxThread.join();
    if (FException) FinishPendingWork(FException, true);
    DestroyWindow(FMain);
    SetMailProgram(FSystemMail);
    SetExceptionActions({});
  }

  void CreateMainWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kMainClass;
    RegisterClassW(&windowClass);
    FMain = CreateWindowExW(0, kMainClass, L"Main window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 260, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    FList = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 10, 280, 100,
                            FMain, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (const wchar_t* item : kListItems) SendMessageW(FList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(FList, LB_SETCURSEL, 0, 0);
    SetForegroundWindow(FMain);
    Settle();
  }

  // Shows the box of an exception on a thread of its own; the box, once it shows.
  HWND ShowBox() {
    std::atomic<bool> made{false};
    FBoxThread = std::thread([&] {
      FException = ShortReportException(FObject);
      const std::wstring file = (FTemp.Path() / L"bugreport.txt").wstring();
      FException->SetBugReportFile(std::u16string(file.begin(), file.end()));
      FException->SetAutoSave(false);
      FException->SetAutoDelay(0);  // no countdown presses a button meanwhile
      made = true;
      RunExceptionBox(FException, bfFullBox, false);
    });
    HWND box = nullptr;
    PumpUntil([&] { return made && (box = OwnWindowOfClass(kBoxClass)) != nullptr; });
    return box;
  }

  // A point of the main window's list that the box does not cover.
  POINT UncoveredListPoint(HWND box) const {
    RECT list{}, covered{};
    GetWindowRect(FList, &list);
    GetWindowRect(box, &covered);
    for (int x = list.left + 10; x < list.right; x += 20)
      for (int y = list.top + 10; y < list.bottom; y += 20)
        if (!PtInRect(&covered, {x, y})) return {x, y};
    ADD_FAILURE() << "the box covers the whole list";
    return {list.left + 10, list.top + 10};
  }

  const TMailProgram FSystemMail = GetMailProgram();
  const std::runtime_error FObject{"the box's test exception"};
  e2e::TTempFolder FTemp;
  std::shared_ptr<TISWException> FException;
  std::thread FBoxThread;
  std::atomic<int> FMails{0};
  HWND FMain = nullptr;
  HWND FList = nullptr;
};

TEST_F(BoxBesideMainWindow, AfterASendThroughTheAssistantTheBoxIsOnTopAgain) {
  const HWND box = ShowBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(IsTopmost(box));
  ClickOn(FindWindowExW(box, nullptr, L"Button", L"send bug report"));

  const HWND contact = NextPage(nullptr);
  ASSERT_NE(contact, nullptr) << "no assistant page";
  const HWND email = GetDlgItem(contact, kEmailEdit);
  if (GetWindowTextLengthW(email) == 0) {
    ClickOn(email);
    TypeText(L"joe@example.com");
    Settle();
  }
  ClickOn(GetDlgItem(contact, kContinue));
  const HWND details = NextPage(contact);
  ASSERT_NE(details, nullptr) << "no details page";
  ClickOn(GetDlgItem(details, kSkip));
  // A screenshot page comes when there is a screenshot to attach.
  PumpUntil([&] { return FMails == 1 || OwnWindowOfClass(kPageClass) != nullptr; }, 120);
  if (const HWND screenshot = OwnWindowOfClass(kPageClass)) ClickOn(GetDlgItem(screenshot, kContinue));

  // The send makes the whole report first.
  ASSERT_TRUE(PumpUntil([&] { return FMails == 1; }, 120)) << "the send did not reach the mail program";
  EXPECT_TRUE(PumpUntil([&] { return IsTopmost(box) && FirstVisibleTopLevelWindow() == box; }))
      << "once the send is over the box is topmost and first again (topmost: " << IsTopmost(box) << ")";

  // A click in the main window activates it, but leaves it below the box.
  ClickAt(UncoveredListPoint(box));
  Settle();
  EXPECT_EQ(GetForegroundWindow(), FMain);
  EXPECT_TRUE(IsTopmost(box));
  EXPECT_TRUE(IsAbove(box, FMain)) << "the click in the main window hid the box";
}

TEST_F(BoxBesideMainWindow, CancellingTheAssistantGivesTheKeyboardBackToTheBox) {
  const HWND box = ShowBox();
  ASSERT_NE(box, nullptr);
  const struct {
    const char* Way;
    std::function<void(HWND page)> Cancel;
  } ways[] = {
      {"Esc", [](HWND) { TypeKey(VK_ESCAPE); }},
      {"Cancel", [](HWND page) { ClickOn(GetDlgItem(page, kCancel)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    ClickOn(FindWindowExW(box, nullptr, L"Button", L"send bug report"));
    const HWND contact = NextPage(nullptr);
    ASSERT_NE(contact, nullptr) << "no assistant page";
    way.Cancel(contact);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(contact); })) << "the assistant stayed";
    Settle();
    // A letter typed now reaches the box, which has no use for it, not the main window's list.
    TypeText(L"c");
    Settle();
    EXPECT_EQ(SendMessageW(FList, LB_GETCURSEL, 0, 0), 0) << "the letter moved the main window's selection";
  }
  // And Esc ends the box, going on with the program.
  TypeKey(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); })) << "Esc did not reach the box";
  EXPECT_EQ(FMails, 0);
}

}  // namespace
}  // namespace palvetta
