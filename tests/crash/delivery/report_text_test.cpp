/*
 * Tests the helpers that read and edit a report's text: lookups of a header value or a section by
 * label, comparing one field across two reports, and inserting a header line after a given one.
 * kReport holds lookalikes to catch loose matches: a label that is a prefix of another, a padded
 * value, and a section line shaped like a header line.
 */
#include "crash/delivery/report_text.h"

#include <gtest/gtest.h>

#include "sample_reports.h"

namespace palvetta {
namespace {

const std::u16string kReport = ReportText(
    {{u"date/time", u"2026-12-11, 10:11:12, 13ms"},
     {u"version info", u"shadow"},
     {u"version", u"  1.2.3.4 \t"},
     {u"exception message", u"access violation: read of address 0000000000000010"},
     {u"empty", u""}},
    {{u"main thread ($1a4)", u"frame one\r\nversion  : in a section"}, {u"cpu registers", u"rax = 0"}});

TEST(ReportFieldValue, FindsWholeLabelsOfTheHeaderOnly) {
  const struct {
    std::u16string Name;
    std::u16string Expected;
  } cases[] = {
      {u"date/time", u"2026-12-11, 10:11:12, 13ms"},  // the first line has no line break before it
      {u"version", u"1.2.3.4"},                       // not "version info"; trimmed of blanks and tabs
      {u"version info", u"shadow"},
      {u"exception message", u"access violation: read of address 0000000000000010"},  // first colon only
      {u"empty", u""},
      {u"Version", u""},     // case counts
      {u"vers", u""},        // a label's prefix is no label
      {u"frame one", u""},   // a section's line is no header line
      {u"count", u""},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportFieldValue(kReport, c.Name), c.Expected) << std::string(c.Name.begin(), c.Name.end());
  }
}

TEST(ReportSectionText, TakesTheTextUpToTheNextEmptyLine) {
  // A section's text starts with the line break after its title line and stops before the next
  // empty line or at the end of the report.
  EXPECT_EQ(ReportSectionText(kReport, u"main thread ($1a4)"), u"\r\nframe one\r\nversion  : in a section");
  EXPECT_EQ(ReportSectionText(kReport, u"cpu registers"), u"\r\nrax = 0");
  EXPECT_EQ(ReportSectionText(kReport, u"stack dump"), u"");
  EXPECT_EQ(ReportSectionText(kReport, u"date/time"), u"");  // a header line is no section
}

TEST(ReportFieldsEqual, ComparesTheTrimmedValues) {
  const std::u16string other = ReportText({{u"version", u"1.2.3.4"}, {u"executable", u"other.exe"}});
  EXPECT_TRUE(ReportFieldsEqual(kReport, other, u"version"));
  EXPECT_FALSE(ReportFieldsEqual(kReport, other, u"executable"));
  EXPECT_TRUE(ReportFieldsEqual(kReport, other, u"current module"));  // missing in both
}

TEST(InsertReportField, AddsALineWhoseColonStaysInLine) {
  std::u16string report = ReportText({{u"date/time", u"now"}, {u"callstack crc", u"$1"}, {u"exception class", u"E"}});
  ASSERT_TRUE(InsertReportField(report, u"count", u"callstack crc", u"3"));
  // The new label is padded to the colon column of the line it follows, so the header stays
  // aligned.
  EXPECT_EQ(report, ReportText({{u"date/time", u"now"},
                                {u"callstack crc", u"$1"},
                                {u"count", u"3"},
                                {u"exception class", u"E"}}));
}

TEST(InsertReportField, ChangesNothingWithoutTheLineItsEndOrItsColon) {
  const std::u16string lastLine = ReportText({{u"date/time", u"now"}, {u"callstack crc", u"$1"}});
  const std::u16string noColon = u"date/time : now\r\ncallstack crc\r\nexception class : E";
  // A label whose line is the report's last, so it has no line end, or whose line has no colon
  // gets nothing inserted after it; the call returns false and leaves the text as it was.
  for (const std::u16string& original : {lastLine, noColon}) {
    std::u16string report = original;
    EXPECT_FALSE(InsertReportField(report, u"count", u"callstack crc", u"2"));
    EXPECT_EQ(report, original);
  }
  std::u16string report = lastLine;
  // A label missing from the report fails the same way.
  EXPECT_FALSE(InsertReportField(report, u"count", u"exception class", u"2"));
  EXPECT_EQ(report, lastLine);
}

TEST(InsertReportField, ALongerNameIsNotCut) {
  std::u16string report = u"a  : 1\r\nb  : 2";
  ASSERT_TRUE(InsertReportField(report, u"longer name", u"a", u"x"));
  // The colon of "a  : 1" stands at column 3; the 11-character name keeps every character and puts
  // its colon right after them.
  EXPECT_EQ(report, u"a  : 1\r\nlonger name: x\r\nb  : 2");
}

}  // namespace
}  // namespace palvetta
