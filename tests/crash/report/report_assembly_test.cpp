/*
 * Tests how AssembleReportText joins header items and sections into one text, with CRLF line
 * breaks and no break at the end.
 */
#include "crash/report/report_assembly.h"

#include <gtest/gtest.h>

#include <vector>

namespace palvetta {
namespace {

TEST(ReportAssembly, HeaderColonsLineUpBehindTheLongestName) {
  const std::vector<TReportItem> header = {
      {u"date/time", u"2026-12-11"},
      {u"largest free block", u"1.00 GB"},
      {u"exception message", u"Access violation\r\nat  address."},
  };
  // Names are padded to the longest, 18 characters, before " : ", and a header value's line break
  // and double space fold into single spaces.
  EXPECT_EQ(AssembleReportText(header, {}),
            u"date/time          : 2026-12-11\r\n"
            u"largest free block : 1.00 GB\r\n"
            u"exception message  : Access violation at address.");
}

TEST(ReportAssembly, SectionLines) {
  const struct {
    const char16_t* Title;
    const char16_t* Content;
    const char16_t* Text;
  } cases[] = {
      {u"main ($1a2b)", u"line", u"\r\n\r\nmain ($1a2b):\r\nline"},
      {u"cpu registers:", u"rax = 1", u"\r\n\r\ncpu registers:\r\nrax = 1"},
      {u"t", u"a  \t\r\n\r\n  indented \rlast\n", u"\r\n\r\nt:\r\na\r\n.\r\n  indented\r\nlast\r\n."},
      {u"t", u"a\n\nb", u"\r\n\r\nt:\r\na\r\n.\r\nb"},
  };
  // Each section opens with a blank line and its title plus a colon, which is not doubled when the
  // title already ends in one. Content lines lose trailing blanks but keep leading ones, and every
  // empty line, including the one left by a final line break, becomes ".".
  for (const auto& c : cases) {
    const std::vector<TReportItem> sections = {{c.Title, c.Content}};
    EXPECT_EQ(AssembleReportText({}, sections), c.Text) << std::string(c.Title, c.Title + 1);
  }
}

TEST(ReportAssembly, HeaderThenSectionsWithoutFinalLineBreak) {
  const std::vector<TReportItem> header = {{u"a", u"1"}, {u"bb", u"2"}};
  const std::vector<TReportItem> sections = {{u"one", u"x"}, {u"two", u"y\r\nz"}};
  EXPECT_EQ(AssembleReportText(header, sections),
            u"a  : 1\r\nbb : 2\r\n\r\none:\r\nx\r\n\r\ntwo:\r\ny\r\nz");
}

}  // namespace
}  // namespace palvetta
