// What a console program writes for an exception, and the CGI program's page: the
// message line, the report when the settings show reports, the page through its maker.
// One test writes a page of a hostile message for the HTML parser's check
// (report_page_check.py).
#include "crash/report/win/console_output.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "base/utf.h"
#include "crash/report/report_page.h"
#include "crash/report/win/sw_exception.h"

#include "short_report_exception.h"

namespace palvetta {
namespace {

// A temporary file standing for standard output; deleted when closed.
class TCapturedOutput {
 public:
  TCapturedOutput() {
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, folder);
    wchar_t path[MAX_PATH + 1] = {};
    GetTempFileNameW(folder, L"out", 0, path);
    FHandle = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  }
  ~TCapturedOutput() { CloseHandle(FHandle); }
  TCapturedOutput(const TCapturedOutput&) = delete;
  TCapturedOutput& operator=(const TCapturedOutput&) = delete;

  HANDLE Handle() const { return FHandle; }
  // Everything written so far, as UTF-16.
  std::u16string Text() const {
    const DWORD size = GetFileSize(FHandle, nullptr);
    std::string bytes(size, '\0');
    SetFilePointer(FHandle, 0, nullptr, FILE_BEGIN);
    DWORD read = 0;
    ReadFile(FHandle, bytes.data(), size, &read, nullptr);
    bytes.resize(read);
    return Utf8ToUtf16(bytes);
  }

 private:
  HANDLE FHandle = INVALID_HANDLE_VALUE;
};

std::shared_ptr<TISWException> Exception(const std::exception& object, TExceptType type = etNormal) {
  const auto exception = ShortReportException(object, type);
  exception->SetExceptMsg(u"Stopped by %exceptClass%: %exceptMsg%");
  return exception;
}

TEST(ConsoleOutput, TheMessageLineAndTheReportWhenReportsAreShown) {
  const std::runtime_error object("the disk is full");
  const struct {
    bool AutoShow, ShowButton, Report;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.AutoShow << c.ShowButton);
    const auto exception = Exception(object);
    exception->SetAutoShowBugReport(c.AutoShow);
    exception->SetShowBtnVisible(c.ShowButton);
    TCapturedOutput output;
    WriteConsoleAnswer(*exception, output.Handle());
    const std::u16string message = u"Stopped by std::runtime_error: the disk is full.\r\n";
    if (!c.Report) {
      EXPECT_EQ(output.Text(), message);
      EXPECT_TRUE(exception->GetShowPleaseWaitBox()) << "no report made";
      continue;
    }
    EXPECT_FALSE(exception->GetShowPleaseWaitBox());
    EXPECT_TRUE(exception->IsComplete());
    EXPECT_EQ(output.Text(), message + u"\r\n" + exception->GetBugReport(true, TISWException::kInfinite) + u"\r\n");
  }
}

TEST(ConsoleOutput, AFreezeWritesTheFrozenMessage) {
  const std::runtime_error object("x");
  const auto exception = Exception(object, etFrozen);
  exception->SetShowBtnVisible(false);
  exception->SetFrozenMsg(u"Frozen: %exceptClass%");
  TCapturedOutput output;
  WriteConsoleAnswer(*exception, output.Handle());
  EXPECT_EQ(output.Text(), u"Frozen: %exceptClass%\r\n") << "nothing is looked up for a freeze";
}

std::u16string PlainPage(std::u16string_view report, TISWSettings&) { return u"<pre>" + std::u16string(report); }

TEST(ConsoleOutput, TheCgiAnswerIsTheHeaderAndThePageOfTheCompleteReport) {
  const std::runtime_error object("x");
  const auto exception = Exception(object);
  TCapturedOutput output;
  WriteCgiAnswer(*exception, output.Handle());
  const std::u16string report = exception->GetBugReport(true, TISWException::kInfinite);
  EXPECT_TRUE(exception->IsComplete());
  EXPECT_EQ(output.Text(), u"Content-Type: text/html\r\n\r\n" + ReportAsHtml(report, *exception) + u"\r\n");

  SetReportPageMaker(&PlainPage);
  TCapturedOutput plain;
  WriteCgiAnswer(*exception, plain.Handle());
  SetReportPageMaker(nullptr);
  EXPECT_EQ(plain.Text(), u"Content-Type: text/html\r\n\r\n<pre>" + report + u"\r\n");
}

void WriteUtf8(const char* name, const std::u16string& text) {
  std::ofstream file(name, std::ios::binary);
  file << Utf16ToUtf8(text);
}

// Run with PALVETTA_REPORT_PAGE_OUT set (in its own folder): writes the page of a report
// whose message tries to end the text area and start a script, the report and the
// message the page should show.
TEST(ReportPageFile, WritesThePageOfAHostileMessage) {
  if (!std::getenv("PALVETTA_REPORT_PAGE_OUT")) GTEST_SKIP() << "writes the page only for its parser's check";
  const std::runtime_error object("</textarea><script>alert(\"x\")</script> & <b>caf\xc3\xa9</b>");
  const auto exception = Exception(object);
  exception->SetExceptMsg(u"%exceptMsg%%LF%Class: %exceptClass%");
  const std::u16string report = exception->GetBugReport(true, TISWException::kInfinite);
  WriteUtf8("page.html", ReportAsHtml(report, *exception));
  WriteUtf8("report.txt", report);
  WriteUtf8("message.txt", ReportHeaderValue(report, u"exception message") + u"\r\nClass: std::runtime_error");
}

}  // namespace
}  // namespace palvetta
