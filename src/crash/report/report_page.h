#pragma once
// The bug report as an HTML page, the answer a program running as a CGI program gives
// for an exception: the exception's message with a button back to the application, and
// the report in a text area that is shown at once or on the press of a button, as the
// settings say. Every text put into the page is escaped, so that a message or report
// holding "</textarea>" or "<script>" stays text.

#include <string>
#include <string_view>

namespace palvetta {

class TISWSettings;

// "&", "<", ">", '"' and "'" as character references.
std::u16string HtmlEscaped(std::u16string_view text);

// The value of the report's header line of that name: the rest of the line that starts
// with it after its first ":", trimmed; empty without such a line.
std::u16string ReportHeaderValue(std::u16string_view report, std::u16string_view name);
// The content of the report's section of that title: from behind its "title:" up to the
// next empty line or the end; empty without such a section.
std::u16string ReportSectionValue(std::u16string_view report, std::u16string_view title);

// The page: TitleBar as its title; ExceptMsg with each "%LF%" a line break and its
// placeholders expanded, the exception's from the report (its header lines "exception
// class" and "exception message", its section "error details", the report itself); the
// continue button (ContinueBtnTxt when ContinueBtnVis is on); the show button
// (ShowBtnTxt) unless AutoShowBugRep is on or ShowBtnVis off; the report, hidden until
// shown unless AutoShowBugRep is on.
std::u16string ReportAsHtml(std::u16string_view report, TISWSettings& settings);

}  // namespace palvetta
