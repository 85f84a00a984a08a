// The exception flow with real crashes of a child program (flow_crash_child.cpp): its
// exit code as the settings decide, and the report file it leaves.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace palvetta {
namespace {

constexpr DWORD kChildTimeoutMs = 60000;

// Built beside this test program.
std::wstring ChildPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return (std::filesystem::path(path).parent_path() / L"flow_crash_child.exe").wstring();
}

class ExceptionFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::filesystem::path(temp) / ("flow-" + std::to_string(GetCurrentProcessId()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    report_ = folder_ / "bugreport.txt";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The child's exit code; ~0u when it did not end in time.
  std::wstring CommandLine(const std::wstring& arguments) const {
    return L"\"" + ChildPath() + L"\" \"" + report_.wstring() + L"\" " + arguments;
  }

  DWORD RunChild(const std::wstring& arguments) {
    std::wstring line = CommandLine(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder_.wstring().c_str(), &startup,
                        &child)) {
      ADD_FAILURE() << "cannot start the child: " << GetLastError();
      return ~0u;
    }
    DWORD code = ~0u;
    if (WaitForSingleObject(child.hProcess, kChildTimeoutMs) == WAIT_OBJECT_0) {
      GetExitCodeProcess(child.hProcess, &code);
    } else {
      TerminateProcess(child.hProcess, 99);
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code;
  }

  std::string Report() const {
    std::ifstream in(report_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
  std::filesystem::path report_;
};

TEST_F(ExceptionFlowTest, AWorkersAccessViolationIsReportedAndTheProgramGoesOn) {
  EXPECT_EQ(RunChild(L"worker-av"), 0u);
  const std::string report = Report();
  EXPECT_NE(report.find("EAccessViolation"), std::string::npos) << report.substr(0, 2000);
  EXPECT_NE(report.find("WriteThroughUnmappedPointer"), std::string::npos) << report.substr(0, 4000);
  // The start-up added the program's plug-ins: the shipped settings put their sections in
  // this order.
  const size_t modules = report.find("\r\n\r\nmodules:\r\n");
  ASSERT_NE(modules, std::string::npos) << report;
  EXPECT_NE(report.find(" flow_crash_child.exe ", modules), std::string::npos);
  EXPECT_LT(modules, report.find("\r\n\r\nprocesses:\r\n"));

  // The same crash again is counted, not written again.
  EXPECT_EQ(RunChild(L"worker-av"), 0u);
  EXPECT_TRUE(std::regex_search(Report(), std::regex("\ncount +: 2\r?\n"))) << Report().substr(0, 2000);
}

TEST_F(ExceptionFlowTest, StackOverflowsAreHandedOverFromAnotherThread) {
  EXPECT_EQ(RunChild(L"worker-overflow"), 0u);
  EXPECT_NE(Report().find("EStackOverflow"), std::string::npos) << Report().substr(0, 2000);
  EXPECT_NE(Report().find("RecurseWithoutEnd"), std::string::npos) << Report().substr(0, 4000);
  std::filesystem::remove(report_);
  // The main thread waits without turning its messages: it has no stack for them.
  EXPECT_EQ(RunChild(L"main-overflow"), 1u);
  EXPECT_NE(Report().find("EStackOverflow"), std::string::npos) << Report().substr(0, 2000);
}

TEST_F(ExceptionFlowTest, AnExceptionTheFirstFilterNamesGetsNoReport) {
  EXPECT_EQ(RunChild(L"filtered"), 0u);
  EXPECT_FALSE(std::filesystem::exists(report_));
}

TEST_F(ExceptionFlowTest, TwoWorkersCrashingAtOnceAreProcessedOneAfterTheOther) {
  EXPECT_EQ(RunChild(L"two-workers"), 0u);
  EXPECT_TRUE(std::regex_search(Report(), std::regex("\ncount +: 2\r?\n"))) << Report().substr(0, 2000);
}

TEST_F(ExceptionFlowTest, AFaultInsideAStepOfTheProcessingEndsThatStepOnly) {
  EXPECT_EQ(RunChild(L"faulting-presenter"), 0u);
  EXPECT_NE(Report().find("WriteThroughUnmappedPointer"), std::string::npos) << Report().substr(0, 4000);
}

TEST_F(ExceptionFlowTest, ARequestNobodyWillProcessIsProcessedOnTheCrashedThread) {
  for (const wchar_t* fault : {L"pipe-closed", L"exception-thread-gone"}) {
    std::filesystem::remove(report_);
    EXPECT_EQ(RunChild(fault), 0u);
    EXPECT_NE(Report().find("WriteThroughUnmappedPointer"), std::string::npos) << Report().substr(0, 4000);
  }
}

TEST_F(ExceptionFlowTest, AQuitMessageDuringTheMainThreadsWaitIsKeptForAfterIt) {
  EXPECT_EQ(RunChild(L"quit-while-waiting"), 0u);
  EXPECT_NE(Report().find("escaped from a window procedure"), std::string::npos) << Report().substr(0, 2000);
}

TEST_F(ExceptionFlowTest, ARestartThatCannotStartTheProgramEndsWithExitCode1) {
  EXPECT_EQ(RunChild(L"restart-impossible"), 1u);
}

TEST_F(ExceptionFlowTest, AMainThreadCrashClosesWithExitCode1AfterTheReport) {
  EXPECT_EQ(RunChild(L"main-av"), 1u);
  EXPECT_NE(Report().find("EAccessViolation"), std::string::npos);
}

TEST_F(ExceptionFlowTest, AMainThreadCrashRestartsWithExitCode2WhenAutoRestartIsDue) {
  const std::wstring arguments = L"main-av  \"restart\"";
  EXPECT_EQ(RunChild(arguments), 2u);
  EXPECT_NE(Report().find("EAccessViolation"), std::string::npos);

  // The new instance gets the same command line, quotes and blanks as they were, and the
  // same current folder.
  const std::filesystem::path note = report_.wstring() + L".restarted";
  for (int i = 0; i < 300 && !std::filesystem::exists(note); ++i) Sleep(100);
  Sleep(200);
  std::wstring text;
  std::ifstream raw(note, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  text.assign(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
  EXPECT_EQ(text, CommandLine(arguments) + L"\n" + folder_.wstring());
}

}  // namespace
}  // namespace palvetta
