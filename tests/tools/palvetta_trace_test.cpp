// Another process asks a running palvetta.exe for its bug report through the exported
// swTraceProcess: the report made as for a freeze (no exception, the main thread first,
// then the other threads), delivered as UTF-8 into the requester's mapping, cut to the
// size asked for and never past the mapping's end whatever size is claimed, or put on the
// clipboard for a size of 0; without a mapping nothing changes. The program goes on
// working throughout. One program serves every case: each request is independent.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "base/file_io.h"
#include "base/win/kernel_handles.h"
#include "base/win/wide.h"
#include "support/batch_runner.h"
#include "support/clipboard_text.h"
#include "support/offline_prefix.h"
#include "support/palvetta_report.h"
#include "support/process_window.h"
#include "support/running_program.h"
#include "support/temp_folder.h"
#include "support/trace_request.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each report begins with its first header line.
constexpr char kReportStart[] = "date/time ";

std::string Hex(DWORD value) {
  std::ostringstream text;
  text << std::hex << value;
  return text.str();
}

bool AllZero(const std::string& bytes, size_t from) {
  return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())), bytes.end(),
                     [](char byte) { return byte == '\0'; });
}

class PalvettaTrace : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    gProblem = OfflinePrefixProblem();
    if (!gProblem.empty()) return;
    gFolder = std::make_unique<e2e::TTempFolder>();
    const fs::path program = gFolder->Path() / L"palvetta.exe";
    fs::copy_file(fs::path(PALVETTA_PROGRAM), program);
    gProgram = std::make_unique<TRunningProgram>(program);
    if (!gProgram->Handle()) {
      gProblem = "cannot start palvetta.exe: error " + std::to_string(gProgram->StartError());
    } else if (!WaitFor([] { return (gMainWindow = FirstVisibleWindow(gProgram->Id())) != nullptr; }, 60s)) {
      gProblem = "no main window appeared";
    }
  }

  // The requests left the program as it was: it closes as usual.
  static void TearDownTestSuite() {
    if (gProgram && gProgram->Running() && gMainWindow) {
      PostMessageW(gMainWindow, WM_CLOSE, 0, 0);
      DWORD exitCode = 99;
      if (WaitForSingleObject(gProgram->Handle(), 30000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(gProgram->Handle(), &exitCode);
      }
      EXPECT_EQ(exitCode, 0u) << "the program did not close normally after the requests";
    }
    gProgram.reset();
    gFolder.reset();
  }

  void SetUp() override { ASSERT_EQ(gProblem, ""); }

  // After a request: the program still runs and its window answers.
  static void ExpectStillWorking() {
    EXPECT_TRUE(gProgram->Running());
    EXPECT_TRUE(WindowAnswers(gMainWindow)) << "the main window no longer answers";
  }

  static TTraceAnswer Request(int32_t size, uint32_t mappingSize) {
    TTraceRequest request;
    request.ProcessId = gProgram->Id();
    request.Size = size;
    request.MappingSize = mappingSize;
    return RequestTrace(request);
  }

  static inline std::string gProblem;
  static inline std::unique_ptr<e2e::TTempFolder> gFolder;
  static inline std::unique_ptr<TRunningProgram> gProgram;
  static inline HWND gMainWindow = nullptr;
};

// The test tool, as a user of it runs it: its output in files of the test's folder.
struct TToolRun {
  DWORD ExitCode = 99;
  std::string Out;
  std::string Err;
};

TToolRun RunTraceTool(const fs::path& folder, const std::wstring& arguments) {
  TToolRun run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const fs::path outPath = folder / L"trace.out";
  const fs::path errPath = folder / L"trace.err";
  {
    const TScopedKernelHandle out(CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const TScopedKernelHandle err(CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out.Get();
    startup.hStdError = err.Get();
    std::wstring commandLine = L"\"" + fs::path(TRACE_TOOL).wstring() + L"\" " + arguments;
    PROCESS_INFORMATION started{};
    if (!e2e::StartWithRetries([&] {
          return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                &started) != 0;
        })) {
      run.Err = "cannot start the tool: error " + std::to_string(GetLastError());
      return run;
    }
    CloseHandle(started.hThread);
    const TScopedKernelHandle tool(started.hProcess);
    if (WaitForSingleObject(tool.Get(), 120000) != WAIT_OBJECT_0) {
      TerminateProcess(tool.Get(), 99);
      WaitForSingleObject(tool.Get(), 10000);
    }
    GetExitCodeProcess(tool.Get(), &run.ExitCode);
  }
  run.Out = ReadFileBytes(outPath);
  run.Err = ReadFileBytes(errPath);
  return run;
}

TEST_F(PalvettaTrace, TheToolPrintsTheWholeReportOfTheRunningProgram) {
  constexpr int kSize = 1 << 20;
  const TToolRun run = RunTraceTool(gFolder->Path(), std::to_wstring(gProgram->Id()) + L" " + std::to_wstring(kSize));
  ASSERT_EQ(run.ExitCode, 0u) << run.Err;
  EXPECT_TRUE(std::regex_match(run.Err, std::regex("exit code: 0\r?\n"))) << run.Err;
  const std::string& report = run.Out;
  SCOPED_TRACE(report.substr(0, 12000));
  ASSERT_EQ(report.rfind(kReportStart, 0), 0u);
  EXPECT_LT(report.size(), static_cast<size_t>(kSize - 1)) << "the whole report fits";
  ExpectStillWorking();

  // The header, as for a freeze: no exception class; the checksums of a complete report.
  for (const char* line :
       {R"(\r\ncomputer name +: .+\r\n)", R"(\r\noperating system +: .+\r\n)", R"(\r\nprogram up time +: .+\r\n)",
        R"(\r\nexecutable +: palvetta\.exe\r\n)", R"(\r\nexception number +: \d+\r\n)",
        R"(\r\ncallstack crc +: \$[0-9a-f]{8}, \$[0-9a-f]{8}, \$[0-9a-f]{8}\r\n)",
        R"(\r\nexception message +: The application seems to be frozen\.\r\n)"}) {
    EXPECT_TRUE(std::regex_search(report, std::regex(line))) << line;
  }
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(\r\nprocess id +: \$)" + Hex(gProgram->Id()) + R"(\r\n)")));
  EXPECT_EQ(report.find("exception class"), std::string::npos);
  EXPECT_EQ(report.find("exception location"), std::string::npos);

  // The main thread's section first, in its message loop, named from the program's map.
  const size_t firstSection = report.find("\r\n\r\n");
  ASSERT_NE(firstSection, std::string::npos);
  EXPECT_EQ(report.compare(firstSection + 4, 13, "main thread ("), 0) << "the main thread does not come first";
  const std::string mainThread = ReportSection(report, "\r\n\r\nmain thread (");
  ASSERT_FALSE(mainThread.empty());
  for (const std::string& function : MissingMainLoopFrames(mainThread)) ADD_FAILURE() << "no frame of " << function;

  // Then the other threads, the reporter's exception thread among them (it handles no
  // exception now); the requesting thread itself is left out.
  const size_t exceptionThread = report.find("\r\n\r\nStackward - HandleExceptionThread (");
  EXPECT_NE(exceptionThread, std::string::npos);
  EXPECT_GT(exceptionThread, firstSection);
  EXPECT_EQ(report.find("TraceProcessThread"), std::string::npos);
}

// The requester's size cuts the text; the mapping bounds the copy whatever size is
// claimed, so a wrong size cannot fault the program. (Here the whole report fits into one
// page, the least the system maps: crash_capture_win_tests cut a longer text there.)
TEST_F(PalvettaTrace, TheAnswerIsCutToTheSizeAndNeverGoesPastTheMapping) {
  constexpr size_t kWhole = SIZE_MAX;
  struct Case {
    const char* name;
    int32_t size;
    uint32_t mappingSize;
    size_t textLength;  // kWhole: the whole report
  };
  const Case cases[] = {
      {"size 100", 100, 100, 99},
      {"size 100 in a larger mapping", 100, 8192, 99},
      {"size 1", 1, 100, 0},
      {"a size far beyond the mapping", 1 << 24, 100, kWhole},
      {"the largest size", INT32_MAX, 100, kWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTraceAnswer answer = Request(c.size, c.mappingSize);
    ASSERT_EQ(answer.Error, "");
    EXPECT_EQ(answer.ExitCode, 0u);
    const std::string text = AnswerText(answer.Mapping);
    ASSERT_LT(text.size(), answer.Mapping.size()) << "no zero byte in the mapping";
    EXPECT_EQ(std::string(kReportStart).rfind(text.substr(0, sizeof kReportStart - 1), 0), 0u)
        << "not the report's start: " << text.substr(0, 100);
    if (c.textLength == kWhole) {
      EXPECT_NE(text.find("\r\n\r\nmain thread ("), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.size(), c.textLength) << text;
    }
    EXPECT_TRUE(AllZero(answer.Mapping, text.size())) << "bytes written past the answer's zero";
    ExpectStillWorking();
  }
}

// A size below 1 puts the report on the clipboard and writes into no mapping.
TEST_F(PalvettaTrace, SizeZeroPutsTheReportOnTheClipboard) {
  for (const int32_t size : {0, -1}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(SetClipboardText(L"before the request"));
    const TTraceAnswer answer = Request(size, 4096);
    ASSERT_EQ(answer.Error, "");
    EXPECT_EQ(answer.ExitCode, 0u);
    EXPECT_TRUE(AllZero(answer.Mapping, 0)) << "the mapping was written";
    const std::wstring clipboard = ClipboardText();
    EXPECT_EQ(clipboard.rfind(L"date/time ", 0), 0u) << Narrow(clipboard.substr(0, 200));
    EXPECT_NE(clipboard.find(L"\r\n\r\nmain thread ("), std::wstring::npos);
    ExpectStillWorking();
  }
}

TEST_F(PalvettaTrace, WithoutAMappingTheThreadReturnsZeroAndChangesNothing) {
  ASSERT_TRUE(SetClipboardText(L"left alone"));
  const TTraceAnswer answer = Request(100, 0);
  ASSERT_EQ(answer.Error, "");
  EXPECT_EQ(answer.ExitCode, 0u);
  EXPECT_EQ(ClipboardText(), L"left alone");
  ExpectStillWorking();
}

}  // namespace
}  // namespace palvetta
