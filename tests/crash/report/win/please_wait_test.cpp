// The please-wait box as a user sees it while a report is completed: shown by the thread
// that waits for the report (or that completes it itself), moved on by the completion's
// progress, gone when the report is complete. A screenshot of it is kept beside the test
// program for review.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"
#include "support/png_file.h"

namespace palvetta {
namespace {

constexpr DWORD kWaitMs = 20000;

// This process's visible please-wait box (other tests may show theirs meanwhile).
HWND VisibleBox() {
  for (HWND box = FindWindowExW(nullptr, nullptr, L"prgrAlertWndClass", nullptr); box;
       box = FindWindowExW(nullptr, box, L"prgrAlertWndClass", nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(box)) return box;
  }
  return nullptr;
}

std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// What the user saw of the box while the report was being completed.
struct TSeenBox {
  bool Seen = false;
  std::wstring Title;
  std::wstring Text;
  int BarPosition = 0;
  bool Activated = false;
  int PictureColours = 0;  // in the picture beside the text
};

// Holds the completion at its first change of the report until the box has been looked
// at, so that it is seen while the report is not complete yet.
struct THeldCompletion {
  DWORD WaitingThread = 0;
  HANDLE Looked = nullptr;
  bool HeldIncomplete = false;
} gHeld;

void HoldCompletion(bool complete, const std::u16string&, TISWException&) {
  if (GetCurrentThreadId() == gHeld.WaitingThread || complete || gHeld.HeldIncomplete) return;
  gHeld.HeldIncomplete = true;
  WaitForSingleObject(gHeld.Looked, kWaitMs);
}

// Looks at the box from another thread, takes the screenshot, lets the completion go on.
TSeenBox LookAtTheBox() {
  TSeenBox seen;
  for (int attempt = 0; attempt < 500 && !seen.Seen; ++attempt) {
    const HWND box = VisibleBox();
    if (!box) {
      Sleep(20);
      continue;
    }
    seen.Seen = true;
    seen.Title = TextOf(box);
    seen.Text = TextOf(FindWindowExW(box, nullptr, L"Static", nullptr));
    const HWND bar = FindWindowExW(box, nullptr, PROGRESS_CLASSW, nullptr);
    // The trace of the first thread is done: the bar moves on from the completion thread.
    for (int step = 0; step < 250 && seen.BarPosition == 0; ++step) {
      seen.BarPosition = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
      if (seen.BarPosition == 0) Sleep(20);
    }
    GUITHREADINFO focus{};
    focus.cbSize = sizeof focus;
    seen.Activated = GetGUIThreadInfo(0, &focus) && focus.hwndActive == box;
    const TRgbImage screen = CaptureWindow(GetDesktopWindow());
    WritePngFile(ScreenshotFolder() / "please_wait_box.png", screen);
    if (const HWND picture = FindWindowExW(box, nullptr, L"Button", nullptr)) {
      RECT at{};
      GetWindowRect(picture, &at);
      std::set<COLORREF> colours;
      for (int y = at.top; y < at.bottom; ++y) {
        for (int x = at.left; x < at.right; ++x) colours.insert(screen.At(x, y));
      }
      seen.PictureColours = static_cast<int>(colours.size());
    }
  }
  SetEvent(gHeld.Looked);
  return seen;
}

TExceptionFacts ThrownHere(const std::runtime_error& object) {
  TExceptionFacts facts;
  facts.Object = &object;
  facts.ObjectType = &typeid(object);
  facts.Address = reinterpret_cast<const void*>(&ThrownHere);
  facts.CrashedThreadId = GetCurrentThreadId();
  facts.MainThreadId = GetCurrentThreadId();
  return facts;
}

class PleaseWait : public testing::Test {
 protected:
  void SetUp() override {
    gHeld = {};
    gHeld.WaitingThread = GetCurrentThreadId();
    gHeld.Looked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override { CloseHandle(gHeld.Looked); }
};

TEST_F(PleaseWait, TheBoxShowsWhileTheWaitedForReportIsCompletedAndGoesWhenItIsDone) {
  const std::runtime_error object("waited for");
  const auto exception = CreateSWException(ThrownHere(object), MainModuleSettings(0));
  // A report callback has the completion run on its own thread.
  exception->RegisterBugReportCallback(&HoldCompletion, false);
  TSeenBox seen;
  std::thread looker([&] { seen = LookAtTheBox(); });
  const std::u16string report = exception->GetBugReport(true, TISWException::kInfinite);
  looker.join();

  EXPECT_TRUE(exception->IsComplete());
  EXPECT_TRUE(gHeld.HeldIncomplete) << "the completion ran on its own thread";
  ASSERT_TRUE(seen.Seen) << "no please-wait box while the report was completed";
  EXPECT_EQ(seen.Title, L"Information");
  EXPECT_EQ(seen.Text, L"Please wait a moment...");
  EXPECT_GT(seen.BarPosition, 0);
  EXPECT_FALSE(seen.Activated) << "the box does not take the focus";
  EXPECT_GT(seen.PictureColours, 8) << "the hourglass beside the text";
  EXPECT_EQ(VisibleBox(), nullptr) << "gone with the complete report";
}

// Completed on the asking thread: the box is that thread's own.
void SeeTheBoxOnThisThread(bool complete, const std::u16string&, TISWException&) {
  if (complete || gHeld.HeldIncomplete) return;
  gHeld.HeldIncomplete = VisibleBox() != nullptr;
}

TEST_F(PleaseWait, ACompletionOnTheAskingThreadShowsTheBoxThere) {
  const std::runtime_error object("completed here");
  const auto exception = CreateSWException(ThrownHere(object), MainModuleSettings(0));
  exception->SetDontCompleteYet(true);
  exception->RegisterBugReportCallback(&SeeTheBoxOnThisThread, false);
  exception->GetBugReport(true, TISWException::kInfinite);
  EXPECT_TRUE(exception->IsComplete());
  EXPECT_TRUE(gHeld.HeldIncomplete) << "no box while the report was completed";
  EXPECT_EQ(VisibleBox(), nullptr);
}

TEST_F(PleaseWait, NoBoxWhenTheSettingsSayNot) {
  const std::runtime_error object("no box");
  const auto exception = CreateSWException(ThrownHere(object), MainModuleSettings(0));
  exception->SetShowPleaseWaitBox(false);
  exception->SetDontCompleteYet(true);
  exception->RegisterBugReportCallback(&SeeTheBoxOnThisThread, false);
  exception->GetBugReport(true, TISWException::kInfinite);
  EXPECT_TRUE(exception->IsComplete());
  EXPECT_FALSE(gHeld.HeldIncomplete);
}

}  // namespace
}  // namespace palvetta
