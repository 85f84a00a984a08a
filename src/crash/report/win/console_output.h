#pragma once
// The exception written to standard output instead of shown in a window, as a console
// program answers: a CGI program with an HTML page of the message and the report, any
// other with the message and, when the settings show reports, the report as plain text.
// Texts go out as UTF-8; to a console window they go as UTF-16. This program is a window
// program: its exceptions are shown in windows, and these are reached by tests only.

#include <windows.h>

#include <string>
#include <string_view>

namespace palvetta {

class TISWException;
class TISWSettings;

// Makes the CGI answer's page from the complete report and the exception's settings.
using TReportPageMaker = std::u16string (*)(std::u16string_view report, TISWSettings& settings);
// Puts another page maker in ReportAsHtml's place; nullptr puts ReportAsHtml back.
void SetReportPageMaker(TReportPageMaker maker);

// "Content-Type: text/html", an empty line, and the page of the complete report followed
// by a line break.
void WriteCgiAnswer(TISWException& exception, HANDLE output);
// The message (the frozen message for a freeze, else ExceptMsg) on one line; when
// AutoShowBugRep or ShowBtnVis is on, an empty line and the complete report follow, made
// without the please-wait box.
void WriteConsoleAnswer(TISWException& exception, HANDLE output);

}  // namespace palvetta
