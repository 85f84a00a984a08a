/*
 * Tests ReportFileAfterSave, which takes a report file's whole text and a new report and returns
 * the text to write. The new report is appended as UTF-8 and closed by an empty line. A repeat of
 * a stored report is kept as one counted copy at the end. Old reports are dropped from the front
 * when the file is over its size limit. TReportFileRules switches these behaviours. Saved chains
 * saves the way a run of crashes would, and StoredReports splits the result back into reports for
 * the report-text helpers to inspect.
 */
#include "crash/delivery/report_file.h"

#include <gtest/gtest.h>

#include "base/utf.h"
#include "crash/delivery/report_text.h"
#include "sample_reports.h"

namespace palvetta {
namespace {

// Three checksums in the form the header's callstack crc line holds; the repeat cases change
// single ones of them to see which take part in the comparison.
constexpr char16_t kCrc[] = u"$11111111, $22222222, $33333333";

// Each save starts from the previous result, beginning with an empty file, and every save uses the
// same rules.
std::string Saved(std::initializer_list<std::u16string> reports, const TReportFileRules& rules = {}) {
  std::string file;
  for (const auto& report : reports) file = ReportFileAfterSave(file, report, rules);
  return file;
}

// The reports stored in the file, each without the empty line that ends it.
std::vector<std::u16string> StoredReports(std::string_view file) {
  std::vector<std::u16string> reports;
  size_t start = 0;
  while (start < file.size()) {
    // Only a double line break followed by the first header label starts a report, so the empty
    // lines between sections do not split one. Adding 4 moves the boundary past the breaks: for
    // "a\r\n\r\ndate/time" the first piece is "a\r\n\r\n" and the next starts at index 5.
    size_t next = file.find("\r\n\r\ndate/time", start);
    next = next == std::string_view::npos ? file.size() : next + 4;
    std::u16string report = Utf8ToUtf16(file.substr(start, next - start));
    while (report.ends_with(u"\r\n")) report.resize(report.size() - 2);
    reports.push_back(report);
    start = next;
  }
  return reports;
}

TEST(ReportFileAfterSave, WritesUtf8FollowedByAnEmptyLine) {
  // The escapes give two-, three- and four-byte UTF-8 characters, the last a surrogate pair in
  // UTF-16.
  EXPECT_EQ(ReportFileAfterSave("", u"date/time : \u00e4\u20ac\U0001F600", {}),
            "date/time : \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\r\n\r\n");
}

TEST(ReportFileAfterSave, CountsEachRepeatInTheOneStoredReport) {
  const std::u16string report = CrashReport(kCrc);
  std::string file;
  // The first save writes no count line, so its value reads empty; each later save sets the count
  // to the number of saves, while the file keeps a single report.
  for (int repeat = 1; repeat <= 4; ++repeat) {
    file = ReportFileAfterSave(file, report, {});
    const auto stored = StoredReports(file);
    ASSERT_EQ(stored.size(), 1u) << repeat;
    EXPECT_EQ(ReportFieldValue(stored[0], u"count"), repeat == 1 ? u"" : std::u16string(1, u'0' + repeat));
  }
  // The count line stands right behind the checksums, its colon in line with theirs (the
  // longest label, "exception number", has 16 characters).
  std::u16string expected = report;
  const std::u16string crcLine = u"callstack crc    : " + std::u16string(kCrc) + u"\r\n";
  ASSERT_NE(expected.find(crcLine), std::u16string::npos);
  expected.insert(expected.find(crcLine) + crcLine.size(), u"count            : 4\r\n");
  // Apart from the inserted line, the stored report is exactly the one given.
  EXPECT_EQ(file, Utf16ToUtf8(expected) + "\r\n\r\n");
}

TEST(ReportFileAfterSave, RecognisesARepeatByItsChecksumsProgramAndVersion) {
  TReportFileRules exceptAddress;
  exceptAddress.DupExceptDef = ddExceptAddrIdentical;
  TReportFileRules allStacks;
  allStacks.DupExceptDef = ddAllStacksIdentical;
  // Reports with an exception class are handled as exceptions and those without one as freezes,
  // each kind with its own switch, as the last cases show.
  TReportFileRules noDuplicates;
  noDuplicates.NoDupExcepts = false;
  TReportFileRules noFreezeDuplicates;
  noFreezeDuplicates.NoDupFreezes = false;
  const std::u16string base = CrashReport(kCrc);
  const struct {
    const char* Case;
    std::u16string Older, Newer;
    TReportFileRules Rules;
    bool Counted;
  } cases[] = {
      {"the same crash", base, base, {}, true},
      {"another version", base, CrashReport(kCrc, u"1.0.0.1"), {}, false},
      {"no version, same program date", CrashReport(kCrc, u""), CrashReport(kCrc, u""), {}, true},
      {"no version, another program date", CrashReport(kCrc, u""), CrashReport(kCrc, u"", u"2026-01-03 00:00"), {},
       false},
      {"another exception class", base, CrashReport(kCrc, u"1.0.0.0", u"2026-01-02 03:04", u"EStackOverflow"), {},
       false},
      {"a checksum text too short", CrashReport(u"$11111111, $22222222, $3333333"),
       CrashReport(u"$11111111, $22222222, $3333333"), {}, false},
      {"third checksum differs, crash stack compared", base, CrashReport(u"$11111111, $22222222, $44444444"), {},
       true},
      {"third checksum differs, all stacks compared", base, CrashReport(u"$11111111, $22222222, $44444444"),
       allStacks, false},
      {"second checksum differs, crash stack compared", base, CrashReport(u"$11111111, $55555555, $33333333"), {},
       false},
      {"second checksum differs, exception address compared", base,
       CrashReport(u"$11111111, $55555555, $33333333"), exceptAddress, true},
      {"duplicates of exceptions off", base, base, noDuplicates, false},
      {"freezes compare all stacks", CrashReport(kCrc, u"1.0", u"d", u""),
       CrashReport(u"$11111111, $22222222, $44444444", u"1.0", u"d", u""), {}, false},
      {"the same freeze", CrashReport(kCrc, u"1.0", u"d", u""), CrashReport(kCrc, u"1.0", u"d", u""), {}, true},
      {"duplicates of freezes off", CrashReport(kCrc, u"1.0", u"d", u""), CrashReport(kCrc, u"1.0", u"d", u""),
       noFreezeDuplicates, false},
      {"exceptions still counted with freezes off", base, base, noFreezeDuplicates, true},
  };
  // A counted repeat leaves one report with count 2; otherwise both stay and the newer one has no
  // count.
  for (const auto& c : cases) {
    const auto stored = StoredReports(Saved({c.Older, c.Newer}, c.Rules));
    ASSERT_EQ(stored.size(), c.Counted ? 1u : 2u) << c.Case;
    EXPECT_EQ(ReportFieldValue(stored.back(), u"count"), c.Counted ? u"2" : u"") << c.Case;
  }
}

TEST(ReportFileAfterSave, TheChecksumsMustBeTheStoredReportsOwn) {
  // The older report quotes the checksums in a section; its own are others.
  const std::u16string quoting = ReportText(
      {{u"date/time", u"then"}, {u"executable", u"palvetta.exe"}, {u"exec. date/time", u"2026-01-02 03:04"},
       {u"version", u"1.0.0.0"}, {u"callstack crc", u"$99999999, $99999999, $99999999"},
       {u"exception class", u"EAccessViolation"}},
      {{u"plugin", u"earlier crc: " + std::u16string(kCrc)}});
  EXPECT_EQ(StoredReports(Saved({quoting, CrashReport(kCrc)})).size(), 2u);
}

TEST(ReportFileAfterSave, TakesTheRepeatOutOfTheMiddle) {
  const std::u16string first = CrashReport(u"$aaaaaaaa, $aaaaaaaa, $aaaaaaaa");
  const std::u16string second = CrashReport(u"$bbbbbbbb, $bbbbbbbb, $bbbbbbbb");
  const std::u16string third = CrashReport(u"$cccccccc, $cccccccc, $cccccccc");
  // The second report is saved again after the third, so its older copy leaves the middle and the
  // counted copy is appended.
  const auto stored = StoredReports(Saved({first, second, third, second}));
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0], first);
  EXPECT_EQ(stored[1], third);
  EXPECT_EQ(ReportFieldValue(stored[2], u"callstack crc"), u"$bbbbbbbb, $bbbbbbbb, $bbbbbbbb");
  EXPECT_EQ(ReportFieldValue(stored[2], u"count"), u"2");
}

// A file of reports of about 1000 bytes each, the last one padded to make it size bytes.
std::string FileOfSize(size_t size) {
  std::string file;
  // Reports are added until the file is within 3000 bytes of size; the first checksum's digits
  // cycle through 26 letters by n.
  for (int n = 0; file.size() < size - 3000; ++n) {
    const std::u16string crc = u"$" + std::u16string(8, u'a' + n % 26) + u", $00000000, $00000000";
    file += Utf16ToUtf8(ReportText({{u"date/time", u"then"}, {u"callstack crc", crc}},
                                   {{u"padding", std::u16string(900, u'x')}})) +
            "\r\n\r\n";
  }
  const std::string last = Utf16ToUtf8(ReportText({{u"date/time", u"last"}}, {{u"padding", u""}}));
  // The 4 bytes kept back hold the closing empty line, so the 'y' padding brings the file exactly
  // to size.
  file += last + std::string(size - file.size() - last.size() - 4, 'y') + "\r\n\r\n";
  EXPECT_EQ(file.size(), size);
  return file;
}

TEST(ReportFileAfterSave, KeepsTheFileBelowItsSizeLimit) {
  const std::u16string report = CrashReport(kCrc);
  const std::string appended = Utf16ToUtf8(report) + "\r\n\r\n";
  {
    // One byte over 100000 makes the save drop old reports, while the loop below shows that files
    // of 100000 and 60000 bytes are kept whole.
    const std::string file = FileOfSize(100001);
    const std::string after = ReportFileAfterSave(file, report, {});
    ASSERT_TRUE(after.ends_with(appended));
    const std::string kept = after.substr(0, after.size() - appended.size());
    EXPECT_LT(kept.size(), 75000u);
    // The cut falls on the start of a report and keeps the file's tail, so no report is split and
    // the newest old ones stay.
    EXPECT_TRUE(kept.starts_with("date/time"));
    ASSERT_TRUE(file.ends_with(kept));
    // Only as many old reports went as had to.
    const size_t cut = file.size() - kept.size();
    // Searching back from cut - 3 skips the kept report's own "\r\ndate/time" at cut - 2 and finds
    // the last dropped report; keeping that one as well would have left 75000 bytes or more.
    EXPECT_GE(file.size() - file.rfind("\r\ndate/time", cut - 3), 75000u);
  }
  for (const size_t size : {size_t{100000}, size_t{60000}}) {
    const std::string file = FileOfSize(size);
    EXPECT_EQ(ReportFileAfterSave(file, report, {}), file + appended) << size;
  }
  TReportFileRules unlimited;
  // A limit of 0 turns trimming off, so even a 300000-byte file only grows.
  unlimited.BugRepFileSize = 0;
  const std::string large = FileOfSize(300000);
  EXPECT_EQ(ReportFileAfterSave(large, report, unlimited), large + appended);
}

TEST(ReportFileAfterSave, ANewestReportAboveTheLimitLeavesNoOlderOne) {
  TReportFileRules rules;
  rules.BugRepFileSize = 1000;
  const std::u16string older = CrashReport(u"$aaaaaaaa, $aaaaaaaa, $aaaaaaaa");
  const std::u16string huge = ReportText({{u"date/time", u"huge"}}, {{u"padding", std::u16string(2000, u'x')}});
  const std::u16string report = CrashReport(kCrc);
  // Before the last save the file holds the older report, counted once, and the huge one over 1000
  // bytes; the save drops the older report but keeps the huge one, though that alone passes the
  // limit.
  const auto stored = StoredReports(Saved({older, older, huge, report}, rules));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0], huge);
  EXPECT_EQ(stored[1], report);
}

TEST(ReportFileAfterSave, WithoutAppendingTheFileHoldsTheNewReportAlone) {
  TReportFileRules rules;
  rules.AppendBugReps = false;
  const std::u16string report = CrashReport(kCrc);
  // The new report repeats the first stored one, yet nothing is counted, because the whole file is
  // replaced.
  EXPECT_EQ(ReportFileAfterSave(Saved({report, CrashReport(u"$aaaaaaaa, $aaaaaaaa, $aaaaaaaa")}), report, rules),
            Utf16ToUtf8(report) + "\r\n\r\n");
}

TEST(ReportFileAfterSave, ForeignBytesBeforeTheReportsDoNotHideThem) {
  const std::u16string report = CrashReport(kCrc);
  std::string file = "notes without a line break";
  file = ReportFileAfterSave(file, report, {});
  // Text without a line break before the report gets a CR LF, so the report starts on a line of
  // its own.
  EXPECT_EQ(file, "notes without a line break\r\n" + Utf16ToUtf8(report) + "\r\n\r\n");
  // StoredReports cannot separate notes joined to a report by a single line break; the second save
  // still finds the repeat behind them.
  const auto stored = StoredReports(ReportFileAfterSave(file, report, {}));
  ASSERT_EQ(stored.size(), 1u);  // the notes and the counted report
  EXPECT_TRUE(stored[0].starts_with(u"notes without a line break\r\ndate/time"));
  EXPECT_EQ(ReportFieldValue(stored[0].substr(stored[0].find(u"date/time")), u"count"), u"2");
}

}  // namespace
}  // namespace palvetta
