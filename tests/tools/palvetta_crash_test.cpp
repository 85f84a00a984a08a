// palvetta.exe crashing for real: a thread that another process starts in it at an
// unmapped address faults at once, the reporter shows its exception box, and after
// "continue application" the program runs on, closes as usual and leaves its report beside itself. The program runs
// from a copy in a folder of the test's own, where its report lands.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "base/win/kernel_handles.h"
#include "support/offline_prefix.h"
#include "support/palvetta_report.h"
#include "support/process_window.h"
#include "support/running_program.h"
#include "support/temp_folder.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The box the crash reporter shows its exceptions in (exception_box.cpp).
constexpr wchar_t kBoxClass[] = L"StackwardWndClass";
// Never mapped in a process: the lowest 64 KiB are kept free to catch null pointers.
constexpr uintptr_t kUnmappedAddress = 0x10;

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PalvettaCrash, AFaultingThreadIsReportedAndTheProgramGoesOn) {
  ASSERT_EQ(OfflinePrefixProblem(), "");

  const e2e::TTempFolder folder;
  const fs::path program = folder.Path() / L"palvetta.exe";
  fs::copy_file(fs::path(PALVETTA_PROGRAM), program);
  const fs::path report = folder.Path() / L"bugreport.txt";

  const TRunningProgram palvetta(program);
  ASSERT_TRUE(palvetta.Handle()) << "cannot start palvetta.exe: error " << palvetta.StartError();
  HWND mainWindow = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (mainWindow = FirstVisibleWindow(palvetta.Id())) != nullptr; }, 60s))
      << "no main window appeared";
  ASSERT_TRUE(WindowAnswers(mainWindow));

  MEMORY_BASIC_INFORMATION memory{};
  ASSERT_TRUE(VirtualQueryEx(palvetta.Handle(), reinterpret_cast<void*>(kUnmappedAddress), &memory, sizeof memory));
  ASSERT_NE(memory.State, static_cast<DWORD>(MEM_COMMIT));
  DWORD threadId = 0;
  const TScopedKernelHandle thread(
      CreateRemoteThread(palvetta.Handle(), nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(kUnmappedAddress),
                         nullptr, 0, &threadId));
  ASSERT_TRUE(thread) << "CreateRemoteThread: error " << GetLastError();

  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = VisibleWindowOfClass(palvetta.Id(), kBoxClass)) != nullptr; }, 60s))
      << "the crash reporter's box did not appear";
  // The shipped settings: the full box, titled with the program's file name.
  EXPECT_EQ(WindowText(box), L"palvetta.exe");
  const HWND message = FindWindowExW(box, nullptr, L"Static", nullptr);
  EXPECT_EQ(WindowText(message), L"An error occurred in the application.");
  const HWND goOn = FindWindowExW(box, nullptr, L"Button", L"continue application");
  ASSERT_TRUE(goOn);
  PostMessageW(goOn, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 30s)) << "the box stayed after continue";

  // The faulting thread ends with its exception's code; the program goes on.
  ASSERT_EQ(WaitForSingleObject(thread.Get(), 60000), WAIT_OBJECT_0) << "the faulting thread did not end";
  DWORD threadExit = 0;
  GetExitCodeThread(thread.Get(), &threadExit);
  EXPECT_EQ(threadExit, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(report); }, 60s)) << "no report beside the program";
  EXPECT_TRUE(palvetta.Running());
  EXPECT_TRUE(WindowAnswers(mainWindow)) << "the main window no longer answers";

  PostMessageW(mainWindow, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(palvetta.Handle(), 30000), WAIT_OBJECT_0) << "the program did not end after WM_CLOSE";
  DWORD exitCode = 0;
  GetExitCodeProcess(palvetta.Handle(), &exitCode);
  EXPECT_EQ(exitCode, 0u);

  // One report: the access violation on the thread started from outside, at the address it
  // started at, and the main thread in the message loop, named from the program's own map
  // (the program carries no debug information).
  const std::string text = FileText(report);
  SCOPED_TRACE(text.substr(0, 12000));
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\nexception number +: 1\r\n)")));
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\nexception class +: EAccessViolation\r\n)")));
  EXPECT_TRUE(std::regex_search(
      text, std::regex(R"(\nexception message +: Access violation at address \$0000000000000010\.)")));
  std::ostringstream crashedThread;
  crashedThread << R"(\nthread \$0*)" << std::hex << threadId << R"([^\r\n]*:\r\n0000000000000010 )";
  EXPECT_TRUE(std::regex_search(text, std::regex(crashedThread.str(), std::regex::icase)))
      << "no section of the faulting thread that starts at its start address";
  const std::string mainThread = ReportSection(text, "\nmain thread (");
  ASSERT_FALSE(mainThread.empty()) << "no section of the main thread";
  for (const std::string& function : MissingMainLoopFrames(mainThread)) ADD_FAILURE() << "no frame of " << function;
}

}  // namespace
}  // namespace palvetta
