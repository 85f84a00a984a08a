// The exception object's send and save through the presenter's actions: the report goes
// to the delivery, a background send's thread is kept by the exception and waited for
// before the process ends, the bug-report file goes only once the send succeeded, and
// the save writes the file the user picks in the save dialog, and tells where the report
// went when that file cannot be written. A report only handed to a mail link is saved
// like an unsent one, and a report no file takes is told of. A send the user cancels in
// its progress window stays unsent and is saved.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "base/utf.h"
#include "crash/capture/win/exception_presenter.h"
#include "crash/capture/win/process_exception.h"
#include "crash/delivery/transport_order.h"
#include "crash/delivery/win/background_sends.h"
#include "crash/delivery/win/mail_program.h"
#include "crash/delivery/win/report_save.h"
#include "crash/delivery/win/win_http.h"
#include "crash/process/win/folders.h"
#include "crash/report/win/short_report_exception.h"
#include "support/file_dialog_driver.h"
#include "support/message_box_watch.h"
#include "support/temp_folder.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;

std::u16string Text(const fs::path& path) {
  const std::wstring wide = path.wstring();
  return std::u16string(wide.begin(), wide.end());
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A server on 127.0.0.1 that takes connections and their requests and never answers.
class TSilentServer {
 public:
  TSilentServer() {
    WSADATA data;
    FStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    FListener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    if (bind(FListener, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size) == 0 && listen(FListener, 16) == 0) {
      FPort = ntohs(address.sin_port);
    }
  }
  ~TSilentServer() {
    closesocket(FListener);
    if (FStarted) WSACleanup();
  }
  TSilentServer(const TSilentServer&) = delete;
  TSilentServer& operator=(const TSilentServer&) = delete;
  int Port() const { return FPort; }

 private:
  bool FStarted = false;
  SOCKET FListener = INVALID_SOCKET;
  int FPort = 0;
};

// The progress window of a send, once it shows; null after ten seconds without.
HWND SendProgressWindow() {
  for (int wait = 0; wait < 1000; ++wait) {
    const HWND window = FindWindowW(L"prgrAlertWndClass", nullptr);
    if (window && IsWindowVisible(window)) return window;
    Sleep(10);
  }
  return nullptr;
}

// Brings the window to the front as a user's click would, and waits until it has the
// keyboard.
bool Activate(HWND window) {
  for (int wait = 0; wait < 500; ++wait) {
    if (GetForegroundWindow() == window) return true;
    SetForegroundWindow(window);
    Sleep(10);
  }
  return false;
}

class SendSaveActions : public testing::Test {
 protected:
  SendSaveActions() {
    SetExceptionActions(PresenterActions());
    FException->SetAutoSave(false);
    FException->SetBugReportFile(Text(FBugReportFile));
    std::ofstream(FBugReportFile, std::ios::binary) << "date/time : earlier\r\n\r\n";
  }
  ~SendSaveActions() override {
    SetExceptionActions({});
    SetMailProgram(FSystemMail);
    DeleteReportTempFolder();
  }

  const TMailProgram FSystemMail = GetMailProgram();
  const std::runtime_error FObject{"the test's own failure"};
  std::shared_ptr<TISWException> FException = ShortReportException(FObject);
  e2e::TTempFolder FTemp;
  fs::path FBugReportFile = FTemp.Path() / L"bugreport.txt";
};

TEST_F(SendSaveActions, ABackgroundSendIsKeptByTheExceptionAndWaitedForBeforeTheEnd) {
  ASSERT_TRUE(FException->GetSendInBackground());
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> sendThread{0};
  std::atomic<bool> fileWhileSending{false};
  std::u16string sentReport;
  TMailProgram program;
  program.Mapi = [&](const std::u16string&, const std::u16string&, const std::u16string&, bool, HWND,
                     const std::vector<std::u16string>&, const std::vector<std::u16string>& files) {
    sendThread = GetCurrentThreadId();
    fileWhileSending = fs::exists(FBugReportFile);
    std::ifstream in(fs::path(std::wstring(files.at(0).begin(), files.at(0).end())), std::ios::binary);
    sentReport = Utf8ToUtf16(std::string(std::istreambuf_iterator<char>(in), {}));
    WaitForSingleObject(release, 10000);
    return static_cast<int>(srSent);
  };
  SetMailProgram(program);

  FException->SendBugReport(nullptr);
  std::atomic<bool> finished{false};
  std::thread ending([&] {
    FinishPendingWork(FException, true);
    finished = true;
  });
  // The send reaches the mail program on its own thread, however long a loaded machine takes.
  for (int wait = 0; wait < 3000 && sendThread.load() == 0; ++wait) Sleep(10);
  EXPECT_NE(sendThread.load(), 0u);
  EXPECT_NE(sendThread.load(), GetCurrentThreadId());
  Sleep(200);
  EXPECT_FALSE(finished) << "the end did not wait for the send";
  SetEvent(release);
  ending.join();
  CloseHandle(release);

  EXPECT_TRUE(FException->GetMailWasSent());
  // The copy sent holds the earlier report and this exception's complete report.
  EXPECT_NE(sentReport.find(u"date/time : earlier"), std::u16string::npos);
  EXPECT_NE(sentReport.find(FException->GetBugReport_()), std::u16string::npos);
  // The file went once the send had succeeded, not before.
  EXPECT_TRUE(fileWhileSending);
  EXPECT_FALSE(fs::exists(FBugReportFile));
}

TEST_F(SendSaveActions, ASendCancelledInItsProgressWindowStaysUnsentAndIsSaved) {
  TSilentServer server;
  ASSERT_NE(server.Port(), 0);
  SetHttpProxyDiscovery(false);
  // Far longer than a cancel may take.
  SetHttpTimeout(60000);
  const struct {
    const char* Name;
    std::function<void(HWND)> Cancel;
  } ways[] = {
      {"Esc", [](HWND) { TypeKey(VK_ESCAPE); }},
      {"Alt+F4", [](HWND) { TypeKey(VK_F4, {VK_MENU}); }},
      {"WM_CLOSE", [](HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }},
  };
  // Told from the send's thread, which a failed cancel leaves running past the case.
  const auto mailProgramAsked = std::make_shared<std::atomic<bool>>(false);
  TMailProgram program;
  program.Mapi = [mailProgramAsked](const std::u16string&, const std::u16string&, const std::u16string&, bool, HWND,
                                    const std::vector<std::u16string>&, const std::vector<std::u16string>&) {
    *mailProgramAsked = true;
    return static_cast<int>(srSent);
  };
  SetMailProgram(program);
  for (const auto& way : ways) {
    std::ofstream(FBugReportFile, std::ios::binary | std::ios::trunc) << "date/time : earlier\r\n\r\n";
    const std::shared_ptr<TISWException> exception = ShortReportException(FObject);
    exception->SetBugReportFile(Text(FBugReportFile));
    exception->SetAutoSave(true);
    exception->SetUploadToCustomScript(true);
    exception->SetHttpServer("http://127.0.0.1:" + std::to_string(server.Port()) + "/upload");
    ASSERT_TRUE(exception->GetSendInBackground());
    exception->SendBugReport(nullptr);
    const HWND window = SendProgressWindow();
    ASSERT_NE(window, nullptr) << way.Name;
    ASSERT_TRUE(Activate(window)) << way.Name;
    way.Cancel(window);
    const ULONGLONG start = GetTickCount64();
    FinishPendingWork(exception, true);
    // The send ended at the cancel, not at the upload's time-out or the end's wait.
    EXPECT_LT(GetTickCount64() - start, 10000u) << way.Name;
    EXPECT_FALSE(*mailProgramAsked) << way.Name;
    EXPECT_FALSE(exception->GetMailWasSent()) << way.Name;
    EXPECT_EQ(FileBytes(FBugReportFile),
              "date/time : earlier\r\n\r\n" + Utf16ToUtf8(exception->GetBugReport_()) + "\r\n\r\n")
        << way.Name;
  }
  SetHttpTimeout(kHttpTimeoutMs);
}

TEST_F(SendSaveActions, TheEndWaitsForAHeldSendOnlySoLongAndSavesItsReportMeanwhile) {
  SetBackgroundSendWait(500);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> sending{false};
  TMailProgram program;
  program.Mapi = [&](const std::u16string&, const std::u16string&, const std::u16string&, bool, HWND,
                     const std::vector<std::u16string>&, const std::vector<std::u16string>&) {
    sending = true;
    WaitForSingleObject(release, 30000);
    return static_cast<int>(srSent);
  };
  SetMailProgram(program);
  FException->SetAutoSave(true);
  FException->SendBugReport(nullptr);
  for (int wait = 0; wait < 3000 && !sending; ++wait) Sleep(10);
  ASSERT_TRUE(sending);

  ULONGLONG start = GetTickCount64();
  FinishPendingWork(FException, true);
  EXPECT_LT(GetTickCount64() - start, 10000u) << "the exception's wait";
  // Not sent when the end came: saved.
  EXPECT_EQ(FileBytes(FBugReportFile),
            "date/time : earlier\r\n\r\n" + Utf16ToUtf8(FException->GetBugReport_()) + "\r\n\r\n");
  start = GetTickCount64();
  EXPECT_FALSE(WaitForBackgroundSends());
  EXPECT_LT(GetTickCount64() - start, 10000u) << "the program's wait";

  SetBackgroundSendWait(kBackgroundSendWaitMs);
  SetEvent(release);
  EXPECT_TRUE(WaitForBackgroundSends());
  CloseHandle(release);
}

TEST_F(SendSaveActions, AFailedSendLeavesTheBugReportFileAndTheExceptionUnsent) {
  TMailProgram program;
  program.Mapi = [](const std::u16string&, const std::u16string&, const std::u16string&, bool, HWND,
                    const std::vector<std::u16string>&, const std::vector<std::u16string>&) {
    return static_cast<int>(srCancelled);
  };
  SetMailProgram(program);
  FException->SetSendInBackground(false);
  FException->SendBugReport(nullptr);
  FinishPendingWork(FException, true);
  EXPECT_FALSE(FException->GetMailWasSent());
  EXPECT_TRUE(fs::exists(FBugReportFile));
}

TEST_F(SendSaveActions, AReportOnlyHandedToAMailLinkIsSavedAsAnUnsentOne) {
  TMailProgram program;
  program.Mapi = [](const std::u16string&, const std::u16string&, const std::u16string&, bool, HWND,
                    const std::vector<std::u16string>&, const std::vector<std::u16string>&) {
    return static_cast<int>(srNotSent);
  };
  program.Mailto = [](const std::u16string&, const std::u16string&, const std::u16string&) { return true; };
  SetMailProgram(program);
  FException->SetAutoSave(true);
  ASSERT_TRUE(FException->GetAutoSaveIfNotSent());
  FException->SetSendInBackground(false);
  FException->SendBugReport(nullptr);
  FinishPendingWork(FException, true);
  EXPECT_FALSE(FException->GetMailWasSent());
  EXPECT_EQ(FileBytes(FBugReportFile),
            "date/time : earlier\r\n\r\n" + Utf16ToUtf8(FException->GetBugReport_()) + "\r\n\r\n");
}

TEST_F(SendSaveActions, AReportNoFileTakesIsToldOfWithThePlacesTried) {
  const std::wstring name = L"untaken-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  FException->SetBugReportFile(std::u16string(name.begin(), name.end()));
  FException->SetAutoSave(true);
  const fs::path temporary = FTemp.Folder(L"temp");
  e2e::TTemporaryFolderSwap swap(temporary);
  const std::u16string places[] = {AutomaticSaveTarget(*FException), AutomaticSaveFallback(*FException),
                                   TemporaryFolderFallback(*FException)};
  const bool appDataFolderExisted = fs::exists(fs::path(std::wstring(places[1].begin(), places[1].end())).parent_path());
  // A folder where each file should be: neither the program's folder, nor the
  // application-data folder, nor the temporary folder takes the report.
  for (const std::u16string& place : places) {
    ASSERT_FALSE(place.empty());
    fs::create_directories(std::wstring(place.begin(), place.end()));
  }
  TMessageBoxWatch box(L"The bug report could not be saved.", 10000, false);
  AutoSaveIfDue(*FException, true);
  const bool seen = box.Seen();
  std::error_code ignored;
  for (const std::u16string& place : places) fs::remove(std::wstring(place.begin(), place.end()), ignored);
  if (!appDataFolderExisted) {
    fs::remove(fs::path(std::wstring(places[1].begin(), places[1].end())).parent_path(), ignored);
  }
  ASSERT_TRUE(seen);
  for (const std::u16string& place : places) {
    EXPECT_NE(box.SeenText().find(std::wstring(place.begin(), place.end())), std::wstring::npos)
        << Utf16ToUtf8(place);
  }
  EXPECT_TRUE(box.SeenLinesWhole()) << "a place broke over two lines";
}

TEST_F(SendSaveActions, AReportSavedAutomaticallyIsAttachedWithTheFileAsItIs) {
  const std::u16string report = FException->GetBugReport_();
  EXPECT_FALSE(FException->GetMailWasSaved());
  ASSERT_TRUE(SaveReportToFile(u"", report, nullptr, *FException, true));
  EXPECT_TRUE(FException->GetMailWasSaved());
  const std::string saved = FileBytes(FBugReportFile);
  std::string sent;
  TMailProgram program;
  program.Mapi = [&](const std::u16string&, const std::u16string&, const std::u16string&, bool, HWND,
                     const std::vector<std::u16string>&, const std::vector<std::u16string>& files) {
    sent = FileBytes(fs::path(std::wstring(files.at(0).begin(), files.at(0).end())));
    return static_cast<int>(srSent);
  };
  SetMailProgram(program);
  FException->SetSendInBackground(false);
  FException->SendBugReport(nullptr);
  // The file holds the report once: the copy is not saved into again.
  EXPECT_EQ(sent, saved);
}

// The file the user picks is held by another program; the application-data and the
// temporary folder take the report in turn, or neither (a folder where the file should be).
TEST_F(SendSaveActions, ASaveThatCannotWriteThePickedFileSaysWhereTheReportWent) {
  const std::wstring name = L"picked-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  FException->SetBugReportFile(std::u16string(name.begin(), name.end()));
  const e2e::TTemporaryFolderSwap swap(FTemp.Folder(L"temp"));
  const fs::path picked = FTemp.Path() / L"held.txt";
  std::ofstream(picked, std::ios::binary) << "";
  const HANDLE holder = CreateFileW(picked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::u16string appDataText = AutomaticSaveFallback(*FException);
  const std::u16string temporaryText = TemporaryFolderFallback(*FException);
  const fs::path appData(std::wstring(appDataText.begin(), appDataText.end()));
  const fs::path temporary(std::wstring(temporaryText.begin(), temporaryText.end()));
  const bool appDataFolderExisted = fs::exists(appData.parent_path());
  const struct {
    int Blocked;  // of the fallbacks, in order
    const wchar_t* Message;
    fs::path SavedIn;
  } cases[] = {
      {0, L"It was saved in this file instead:\r\n", appData},
      {1, L"It was saved in this file instead:\r\n", temporary},
      {2, L"The bug report could not be saved.", fs::path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Blocked);
    const fs::path fallbacks[] = {appData, temporary};
    for (int i = 0; i < c.Blocked; ++i) fs::create_directories(fallbacks[i]);
    bool seen = false;
    std::wstring text;
    bool whole = false;
    {
      TFileDialogDriver user(L"save bug report", picked.wstring());
      TMessageBoxWatch box(c.Message, 30000, false);
      FException->SaveBugReport(nullptr);
      seen = box.Seen();
      text = box.SeenText();
      whole = box.SeenLinesWhole();
    }
    const std::string written = c.SavedIn.empty() ? "" : FileBytes(c.SavedIn);
    std::error_code ignored;
    for (const fs::path& fallback : fallbacks) fs::remove(fallback, ignored);
    ASSERT_TRUE(seen) << "the user was not told";
    EXPECT_NE(text.find(picked.wstring()), std::wstring::npos) << "the picked file is not named";
    if (!c.SavedIn.empty()) {
      EXPECT_TRUE(text.ends_with(L"\r\n" + c.SavedIn.wstring()))
          << "the file saved in is not named last: " << fs::path(text).string();
      EXPECT_EQ(written, Utf16ToUtf8(FException->GetBugReport_()) + "\r\n\r\n");
    }
    EXPECT_TRUE(whole) << "a file broke over two lines";
  }
  CloseHandle(holder);
  std::error_code ignored;
  if (!appDataFolderExisted) fs::remove(appData.parent_path(), ignored);
}

TEST_F(SendSaveActions, TheSaveWritesTheCompleteReportIntoTheFileTheUserPicks) {
  const fs::path chosen = FTemp.Path() / L"picked.txt";
  const std::u16string report = FException->GetBugReport_();
  {
    TFileDialogDriver user(L"save bug report", chosen.wstring());
    FException->SaveBugReport(nullptr);
    EXPECT_TRUE(user.Seen());
  }
  EXPECT_EQ(FileBytes(chosen), Utf16ToUtf8(report) + "\r\n\r\n");
  EXPECT_EQ(FileBytes(FBugReportFile), "date/time : earlier\r\n\r\n");
}

}  // namespace
}  // namespace palvetta
