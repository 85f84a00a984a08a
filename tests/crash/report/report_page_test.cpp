// The HTML page of a report: its parts as the settings say, the message's placeholders
// taken from the report, and every text escaped.
#include "crash/report/report_page.h"

#include <gtest/gtest.h>

#include <memory>

#include "crash/settings/sw_settings.h"
#include "fake_settings_host.h"
#include "settings_stream_builder.h"
#include "support/ascii_text.h"

namespace palvetta {
namespace {

using B = TSettingsStreamBuilder;

// Its header lines pad each name with spaces before the colon. The "error details" section holds a
// line with a lone "." and ends at the empty line before the thread section. The thread section
// has no trailing break, so its body runs to the end of the text.
constexpr char16_t kReport[] =
    u"date/time          : 2026-01-02, 03:04:05, 6ms\r\n"
    u"exception class    : EAccessViolation\r\n"
    u"exception message  : Access violation at address 0000000140001234.\r\n"
    u"\r\n"
    u"error details:\r\n"
    u"I pressed the button.\r\n"
    u".\r\n"
    u"Twice.\r\n"
    u"\r\n"
    u"main thread ($1f4):\r\n"
    u"0000000140001234 +000 palvetta.exe main";

// Each test builds its settings from resource entries written into the fake host, so no real
// executable is read.
class ReportPage : public testing::Test {
 protected:
  // The executable's settings from the given resource entries.
  std::unique_ptr<TISWSettings> Settings(const B& entries) {
    // The entries are stored as the resource of the executable the host's facts name, which is the
    // file the settings object is then opened for.
    FHost.Resources[FHost.Facts.Executable] = entries.Bytes();
    return std::make_unique<TISWSettings>(FHost.Facts.Executable, true, FHost);
  }
  std::string Page(const B& entries, std::u16string_view report = kReport) {
    // Narrow turns the UTF-16 page into a std::string so that it compares directly with the narrow
    // literals below.
    return Narrow(ReportAsHtml(report, *Settings(entries)));
  }

  // Holds the resources and the facts used by both Settings and Page; every test gets a fresh one.
  TFakeSettingsHost FHost;
};

// %appname% becomes the host's executable name, %LF% becomes "<br>" plus a line break, and class
// and message come from the short report's header lines. With AutoShowBugRep false the text area
// starts hidden, and the show button's onClick makes it visible and hides itself.
TEST_F(ReportPage, TheWholePageWithTheReportHiddenBehindItsButton) {
  const std::string page = Page(B().Text("TitleBar", "%appname% - error")
                                    .Text("ExceptMsg", "Sorry!%LF%%exceptClass%: %exceptMsg%")
                                    .Bool("ContinueBtnVis", true)
                                    .Text("ContinueBtnTxt", "go on")
                                    .Bool("ShowBtnVis", true)
                                    .Text("ShowBtnTxt", "show report")
                                    .Bool("AutoShowBugRep", false),
                                u"date/time : now\r\nexception class : E\r\nexception message : m");
  EXPECT_EQ(page,
            "<html><head><title>palvetta.exe - error</title></head><body>\r\n"
            "<table border=\"0\" width=\"100%\" height=\"100%\">\r\n"
            "<tr><td colspan=4 style=\"height:2pt;\"></td></tr>\r\n"
            "<tr><td colspan=4 valign=\"top\">"
            "<p style=\"font-family:Tahoma,'MS Sans Serif';font-size:13pt;margin-left:4px;\">"
            "Sorry!<br>\r\nE: m"
            "</p></td></tr>\r\n"
            "<tr><td colspan=4 style=\"height:8pt;\"></td></tr>\r\n"
            "<tr><td><button onClick=\"history.back();\" style=\"height:19.5pt;\">&nbsp;go on&nbsp;</button></td>\r\n"
            "<td><p>&nbsp;&nbsp;</p></td>\r\n"
            "<td><button onClick=\"document.getElementById('bugReport').style.visibility='visible';"
            "this.style.visibility='hidden';\" style=\"height:19.5pt;\">&nbsp;show report&nbsp;</button></td>\r\n"
            "<td width=\"100%\"></td></tr>\r\n"
            "<tr><td colspan=4 style=\"height:8pt;\"></td></tr>\r\n"
            "<tr><td colspan=4 height=\"100%\">\r\n"
            "<textarea id=\"bugReport\" readonly cols=\"80\" rows=\"20\" "
            "style=\"width:100%;height:100%;visibility:hidden;\">\r\n"
            "date/time : now\r\nexception class : E\r\nexception message : m"
            "</textarea></td></tr></table></body></html>");
}

// Each case sets the three switches and checks three things: whether the show button is there,
// whether the report starts hidden, and which continue caption appears.
TEST_F(ReportPage, ButtonsAndTheReportsVisibilityFollowTheSettings) {
  constexpr char kShowButton[] = "&nbsp;show&nbsp;</button>";
  constexpr char kHidden[] = "visibility:hidden;\">";
  const struct {
    bool AutoShow, ShowButton, ContinueButton;
    bool ExpectShowButton, ExpectHidden;
    const char* ContinueCaption;
  } cases[] = {
      {false, true, true, true, true, "&nbsp;go on&nbsp;"},
      // Shown at once: no show button.
      {true, true, true, false, false, "&nbsp;go on&nbsp;"},
      // No show button: the report stays hidden.
      {false, false, true, false, true, "&nbsp;go on&nbsp;"},
      {true, false, false, false, false, "&nbsp;continue application&nbsp;"},
  };
  for (const auto& c : cases) {
    const std::string page = Page(B().Bool("AutoShowBugRep", c.AutoShow)
                                      .Bool("ShowBtnVis", c.ShowButton)
                                      .Bool("ContinueBtnVis", c.ContinueButton)
                                      .Text("ContinueBtnTxt", "go on")
                                      .Text("ShowBtnTxt", "show"));
    SCOPED_TRACE(testing::Message() << c.AutoShow << c.ShowButton << c.ContinueButton);
    EXPECT_EQ(page.find(kShowButton) != std::string::npos, c.ExpectShowButton);
    // Without the show button its cell is still written, as a bare non-breaking space, so the row
    // keeps its four columns.
    if (!c.ExpectShowButton) {
      EXPECT_NE(page.find("<td>&nbsp;</td>"), std::string::npos);
    }
    // Hidden only when AutoShowBugRep is false. A page with neither auto-show nor a show button
    // still hides it, as in the third case.
    EXPECT_EQ(page.find(kHidden) != std::string::npos, c.ExpectHidden);
    EXPECT_NE(page.find(c.ContinueCaption), std::string::npos);
  }
}

// The message between the paragraph's tags.
std::string Message(const std::string& page) {
  // The paragraph's style ends in "px;\">", which is 5 characters, so the message starts right
  // after it and ends at the first closing paragraph row.
  const size_t start = page.find("px;\">") + 5;
  return page.substr(start, page.find("</p></td></tr>") - start);
}

// Placeholder names match in any case, as %EXCEPTMSG%, %lf% and %LF% show. %errorDetails% keeps
// the section's own line breaks, with no "<br>", and starts with the break after its title.
// %bugReport% is the whole report.
TEST_F(ReportPage, TheMessagesPlaceholdersComeFromTheReport) {
  const struct {
    const char* Template;
    std::u16string_view Report;
    const char* Message;
  } cases[] = {
      {"%exceptClass% / %EXCEPTMSG%", kReport, "EAccessViolation / Access violation at address 0000000140001234."},
      {"[%errorDetails%]", kReport, "[\r\nI pressed the button.\r\n.\r\nTwice.]"},
      // A report without the section gives nothing, one without the message "Unknown".
      {"[%errorDetails%] %exceptMsg%", u"date/time : now", "[] Unknown"},
      {"%bugReport%", u"a : 1\r\nb : 2", "a : 1\r\nb : 2"},
      {"a%lf%%LF%b", kReport, "a<br>\r\n<br>\r\nb"},
      // The application's placeholders as in any settings text.
      {"%appname% %modversion%", kReport, "palvetta.exe 1.2.3.4"},
  };
  for (const auto& c : cases) {
    // Only ExceptMsg is set, so every other part of the page comes from the defaults.
    EXPECT_EQ(Message(Page(B().Text("ExceptMsg", c.Template), c.Report)), c.Message) << c.Template;
  }
}

// Escaping covers <, >, &, ' (as &#39;) and " (as &quot;), in the title, the message and its
// template's own tags, both button captions and the text area.
TEST_F(ReportPage, EveryTextIsEscaped) {
  const std::u16string report =
      u"date/time          : now\r\n"
      u"exception class    : E<b>\r\n"
      u"exception message  : </textarea><script>alert('x & y')</script>\r\n"
      u"\r\nmain thread:\r\n\"quoted\" </textarea>";
  const std::string page = Page(B().Text("TitleBar", "</title><b>")
                                    .Text("ExceptMsg", "<i>%exceptClass%</i> %exceptMsg%")
                                    .Text("ContinueBtnTxt", "</button>")
                                    .Text("ShowBtnTxt", "\"><b>"),
                                report);
  EXPECT_EQ(Message(page),
            "&lt;i&gt;E&lt;b&gt;&lt;/i&gt; &lt;/textarea&gt;&lt;script&gt;alert(&#39;x &amp; y&#39;)&lt;/script&gt;");
  EXPECT_NE(page.find("<title>&lt;/title&gt;&lt;b&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("&nbsp;&lt;/button&gt;&nbsp;</button>"), std::string::npos);
  EXPECT_NE(page.find("&nbsp;&quot;&gt;&lt;b&gt;&nbsp;</button>"), std::string::npos);
  EXPECT_NE(page.find("&quot;quoted&quot; &lt;/textarea&gt;</textarea></td>"), std::string::npos);
  // The page's own tags only.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // First and last match coincide, so the page's own closing tag is the only one. The report's
  // copy, which the find just above proves is escaped, cannot close the text area early.
  EXPECT_EQ(page.find("</textarea>"), page.rfind("</textarea>"));
  EXPECT_EQ(page.find("<b>"), std::string::npos);
}

// A header value starts after the first ": " on the name's line, skipping the padding before the
// colon. Trailing spaces are dropped and later colons kept, so "name : a: b  " gives "a: b".
TEST(ReportText, HeaderLinesAndSectionsAreFound) {
  EXPECT_EQ(ReportHeaderValue(kReport, u"exception class"), u"EAccessViolation");
  EXPECT_EQ(ReportHeaderValue(kReport, u"date/time"), u"") << "found only behind a line break";
  EXPECT_EQ(ReportHeaderValue(u"x\r\nname : a: b  \r\ny", u"name"), u"a: b");
  EXPECT_EQ(ReportHeaderValue(u"x\r\nname without colon", u"name"), u"");
  // A section's title is matched literally, parentheses included, when followed by ":". Its value
  // runs from the break after the title to the next empty line or to the end of the text; an
  // unknown title gives an empty string.
  EXPECT_EQ(ReportSectionValue(kReport, u"main thread ($1f4)"), u"\r\n0000000140001234 +000 palvetta.exe main");
  EXPECT_EQ(ReportSectionValue(kReport, u"error details"), u"\r\nI pressed the button.\r\n.\r\nTwice.");
  EXPECT_EQ(ReportSectionValue(kReport, u"missing"), u"");
}

}  // namespace
}  // namespace palvetta
