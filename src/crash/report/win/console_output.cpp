/*
 * Writes the exception's answer to a handle, as console text or as UTF-8 bytes. The CGI page comes
 * from a replaceable maker.
 */
#include "crash/report/win/console_output.h"

#include "base/utf.h"
#include "crash/report/report_page.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {

namespace {

TReportPageMaker gPageMaker = &ReportAsHtml;

void Write(HANDLE output, std::u16string_view text) {
  DWORD mode = 0;
  DWORD written = 0;
  // GetConsoleMode succeeds only for a console handle; a file or pipe gets UTF-8 bytes instead.
  if (GetConsoleMode(output, &mode)) {
    WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const std::string bytes = Utf16ToUtf8(text);
  WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

void SetReportPageMaker(TReportPageMaker maker) { gPageMaker = maker ? maker : &ReportAsHtml; }

void WriteCgiAnswer(TISWException& exception, HANDLE output) {
  const std::u16string report = exception.GetBugReport(true, TISWException::kInfinite);
  // The exception itself is passed as the settings the page maker reads.
  Write(output, u"Content-Type: text/html\r\n\r\n" + gPageMaker(report, exception) + u"\r\n");
}

void WriteConsoleAnswer(TISWException& exception, HANDLE output) {
  const std::u16string message =
      exception.GetExceptType() == etFrozen ? exception.GetFrozenMsg() : exception.GetExceptMsg();
  Write(output, message + u"\r\n");
  if (!exception.GetAutoShowBugReport() && !exception.GetShowBtnVisible()) return;
  // The box is switched off on the exception itself, so it stays off for that exception's later
  // reports too.
  exception.SetShowPleaseWaitBox(false);
  Write(output, u"\r\n" + exception.GetBugReport(true, TISWException::kInfinite) + u"\r\n");
}

}  // namespace palvetta
