// palvetta.exe crashing for real: a thread that another process starts in it at an
// unmapped address faults at once, the reporter shows its simple box, and after OK the
// program runs on, closes as usual and leaves its report beside itself. The program runs
// from a copy in a folder of the test's own, where its report lands.

#include <windows.h>
#include <winhttp.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "base/win/kernel_handles.h"
#include "support/batch_runner.h"
#include "support/process_window.h"
#include "support/temp_folder.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The box the crash reporter shows its exceptions in (exception_box.cpp).
constexpr wchar_t kBoxClass[] = L"StackwardWndClass";
// Never mapped in a process: the lowest 64 KiB are kept free to catch null pointers.
constexpr uintptr_t kUnmappedAddress = 0x10;

// Polls until the condition holds or the time runs out; true when it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto giveUp = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= giveUp) return false;
    std::this_thread::sleep_for(50ms);
  }
}

bool Answers(HWND window) {
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
}

bool Running(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_TIMEOUT; }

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

// The part of a report from the text (a section's title) to the empty line that ends
// the section; empty when the report lacks the text.
std::string Section(const std::string& report, const std::string& title) {
  const std::size_t start = report.find(title);
  if (start == std::string::npos) return {};
  const std::size_t end = report.find("\r\n\r\n", start);
  return report.substr(start, end == std::string::npos ? std::string::npos : end - start + 2);
}

// The program's start-up update check must not leave the machine: WinHTTP's default
// proxy in the test prefix is a port on 127.0.0.1 (the wine_prefix_offline fixture).
bool UpdateCheckStaysOnThisMachine(std::wstring& proxy) {
  WINHTTP_PROXY_INFO info{};
  if (!WinHttpGetDefaultProxyConfiguration(&info)) return false;
  proxy = info.lpszProxy ? info.lpszProxy : L"";
  if (info.lpszProxy) GlobalFree(info.lpszProxy);
  if (info.lpszProxyBypass) GlobalFree(info.lpszProxyBypass);
  return info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && proxy.rfind(L"127.0.0.1:", 0) == 0;
}

// The running program, ended by force if a test leaves it running.
class TRunningProgram {
 public:
  explicit TRunningProgram(const fs::path& program) {
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    const std::wstring folder = program.parent_path().wstring();
    if (!e2e::StartWithRetries([&] {
          return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                                &startup, &started) != 0;
        })) {
      FError = GetLastError();
      return;
    }
    CloseHandle(started.hThread);
    FProcess.Reset(started.hProcess);
    FId = started.dwProcessId;
  }
  TRunningProgram(const TRunningProgram&) = delete;
  TRunningProgram& operator=(const TRunningProgram&) = delete;
  ~TRunningProgram() {
    if (FProcess && Running(FProcess.Get())) {
      TerminateProcess(FProcess.Get(), 99);
      WaitForSingleObject(FProcess.Get(), 10000);
    }
  }

  HANDLE Handle() const { return FProcess.Get(); }
  DWORD Id() const { return FId; }
  DWORD StartError() const { return FError; }

 private:
  TScopedKernelHandle FProcess;
  DWORD FId = 0;
  DWORD FError = 0;
};

TEST(PalvettaCrash, AFaultingThreadIsReportedAndTheProgramGoesOn) {
  std::wstring proxy;
  ASSERT_TRUE(UpdateCheckStaysOnThisMachine(proxy))
      << "WinHTTP's default proxy is not on 127.0.0.1 but \"" << fs::path(proxy).string()
      << "\": the program's update check would leave the machine";

  const e2e::TTempFolder folder;
  const fs::path program = folder.Path() / L"palvetta.exe";
  fs::copy_file(fs::path(PALVETTA_PROGRAM), program);
  const fs::path report = folder.Path() / L"bugreport.txt";

  const TRunningProgram palvetta(program);
  ASSERT_TRUE(palvetta.Handle()) << "cannot start palvetta.exe: error " << palvetta.StartError();
  HWND mainWindow = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (mainWindow = FirstVisibleWindow(palvetta.Id())) != nullptr; }, 60s))
      << "no main window appeared";
  ASSERT_TRUE(Answers(mainWindow));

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
  EXPECT_EQ(WindowText(box), L"palvetta");
  const HWND message = FindWindowExW(box, nullptr, L"Static", nullptr);
  EXPECT_NE(WindowText(message).find(L"Access violation"), std::wstring::npos);
  const HWND ok = FindWindowExW(box, nullptr, L"Button", nullptr);
  ASSERT_TRUE(ok);
  PostMessageW(ok, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 30s)) << "the box stayed after OK";

  // The faulting thread ends with its exception's code; the program goes on.
  ASSERT_EQ(WaitForSingleObject(thread.Get(), 60000), WAIT_OBJECT_0) << "the faulting thread did not end";
  DWORD threadExit = 0;
  GetExitCodeThread(thread.Get(), &threadExit);
  EXPECT_EQ(threadExit, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(report); }, 60s)) << "no report beside the program";
  EXPECT_TRUE(Running(palvetta.Handle()));
  EXPECT_TRUE(Answers(mainWindow)) << "the main window no longer answers";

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
  const std::string mainThread = Section(text, "\nmain thread (");
  ASSERT_FALSE(mainThread.empty()) << "no section of the main thread";
  for (const char* function : {R"(palvetta::\(anonymous namespace\)::Run\(int\))", "wWinMain"}) {
    EXPECT_TRUE(std::regex_search(
        mainThread, std::regex(std::string(R"(palvetta\.exe +main_win\.cpp +\d+ +\+\d+ )") + function + R"(\r\n)")))
        << function;
  }
}

}  // namespace
}  // namespace palvetta
