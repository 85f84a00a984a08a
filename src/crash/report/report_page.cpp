/*
 * Finds the report's parts again by the CR LF layout the assembly writes, and builds the HTML page
 * from them and from the settings. The header and section lookups supply the placeholder values of
 * the message.
 */
#include "crash/report/report_page.h"

#include "base/text_edit.h"
#include "base/text_search.h"
#include "crash/settings/sw_settings.h"

namespace palvetta {

namespace {

constexpr std::u16string_view kCrLf = u"\r\n";

// The setting's text as stored, its placeholders not yet expanded.
std::u16string StoredText(TISWSettings& settings, TSWSettingId id) {
  std::u16string text;
  // The text stays empty unless FindProp's callback runs and copies the string value.
  settings.FindProp(TISWSettings::KeyOf(id), true, false, ptString, [&](TSWProperty& prop) { text = prop.VStr; });
  return text;
}

// The message: the pieces between the "%LF%"s expanded and escaped each, joined by line
// breaks of the page.
std::u16string MessageHtml(std::u16string_view report, TISWSettings& settings) {
  TPlaceholderValues values;
  values.ExceptClass = ReportHeaderValue(report, u"exception class");
  values.ErrorDetails = ReportSectionValue(report, u"error details");
  values.BugReport = report;
  values.ExceptMsg = ReportHeaderValue(report, u"exception message");
  const std::u16string message = StoredText(settings, sidExceptMsg);
  std::u16string html;
  size_t start = 0;
  while (true) {
    // Each piece is expanded by itself, so a "%LF%" inside a placeholder's value stays text.
    // Example: "A%LF%B" gives "A<br>\r\nB".
    const size_t lineFeed = PosInRange(u"%LF%", message, start);
    const size_t end = lineFeed == kNotFound ? message.size() : lineFeed;
    html += HtmlEscaped(settings.ExpandText(message.substr(start, end - start), values));
    if (lineFeed == kNotFound) break;
    html += u"<br>\r\n";
    start = lineFeed + 4;
  }
  return html;
}

}  // namespace

std::u16string HtmlEscaped(std::u16string_view text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (const char16_t character : text) {
    switch (character) {
      case u'&':
        escaped += u"&amp;";
        break;
      case u'<':
        escaped += u"&lt;";
        break;
      case u'>':
        escaped += u"&gt;";
        break;
      case u'"':
        escaped += u"&quot;";
        break;
      case u'\'':
        escaped += u"&#39;";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

std::u16string ReportHeaderValue(std::u16string_view report, std::u16string_view name) {
  // The name must follow a CR LF, so the report's very first line is never found. A section line
  // can match too, and so can a name that only begins a longer one.
  const size_t line = report.find(std::u16string(kCrLf) + std::u16string(name));
  if (line == std::u16string_view::npos) return {};
  // Searching from line + 2 skips the matched CR LF. Without a later CR LF, the line runs to the
  // report's end.
  const size_t lineEnd = report.find(kCrLf, line + 2);
  const std::u16string_view rest =
      report.substr(line + 2, lineEnd == std::u16string_view::npos ? lineEnd : lineEnd - line - 2);
  const size_t colon = rest.find(u':');
  if (colon == std::u16string_view::npos) return {};
  std::u16string value(rest.substr(colon + 1));
  TrimInPlaceW(value);
  return value;
}

std::u16string ReportSectionValue(std::u16string_view report, std::u16string_view title) {
  // The empty line before the title ties the match to a section heading. The returned content
  // starts with the CR LF that ends the title line.
  const std::u16string heading = u"\r\n\r\n" + std::u16string(title) + u":";
  const size_t section = report.find(heading);
  if (section == std::u16string_view::npos) return {};
  const size_t start = section + heading.size();
  const size_t end = report.find(u"\r\n\r\n", start);
  return std::u16string(report.substr(start, end == std::u16string_view::npos ? end : end - start));
}

std::u16string ReportAsHtml(std::u16string_view report, TISWSettings& settings) {
  std::u16string page = u"<html><head><title>" + HtmlEscaped(settings.GetTitleBar()) + u"</title></head><body>\r\n";
  page +=
      u"<table border=\"0\" width=\"100%\" height=\"100%\">\r\n"
      u"<tr><td colspan=4 style=\"height:2pt;\"></td></tr>\r\n"
      u"<tr><td colspan=4 valign=\"top\">"
      u"<p style=\"font-family:Tahoma,'MS Sans Serif';font-size:13pt;margin-left:4px;\">";
  page += MessageHtml(report, settings);
  const std::u16string continueCaption =
      settings.GetContinueBtnVisible() ? settings.GetContinueBtnCaption() : u"continue application";
  page +=
      u"</p></td></tr>\r\n"
      u"<tr><td colspan=4 style=\"height:8pt;\"></td></tr>\r\n"
      u"<tr><td><button onClick=\"history.back();\" style=\"height:19.5pt;\">&nbsp;" +
      HtmlEscaped(continueCaption) +
      u"&nbsp;</button></td>\r\n"
      u"<td><p>&nbsp;&nbsp;</p></td>\r\n"
      u"<td>";
  const bool autoShow = settings.GetAutoShowBugReport();
  // A blank cell takes the show button's place, which keeps the row at four columns.
  if (autoShow || !settings.GetShowBtnVisible()) {
    page += u"&nbsp;";
  } else {
    page +=
        u"<button onClick=\"document.getElementById('bugReport').style.visibility='visible';"
        u"this.style.visibility='hidden';\" style=\"height:19.5pt;\">&nbsp;" +
        HtmlEscaped(settings.GetShowBtnCaption()) + u"&nbsp;</button>";
  }
  page +=
      u"</td>\r\n"
      u"<td width=\"100%\"></td></tr>\r\n"
      u"<tr><td colspan=4 style=\"height:8pt;\"></td></tr>\r\n"
      u"<tr><td colspan=4 height=\"100%\">\r\n"
      u"<textarea id=\"bugReport\" readonly cols=\"80\" rows=\"20\" style=\"width:100%;height:100%;";
  if (!autoShow) page += u"visibility:hidden;";
  // A browser drops the line break right after the opening tag, so the shown text starts with the
  // report's first character.
  page += u"\">\r\n" + HtmlEscaped(report) + u"</textarea></td></tr></table></body></html>";
  return page;
}

}  // namespace palvetta
