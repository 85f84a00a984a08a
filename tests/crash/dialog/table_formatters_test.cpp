// The formatters on the sections of a report the reporter wrote under Wine for a crash
// beside an idle worker (reports/idle_worker.txt).

#include "crash/dialog/table_formatters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/dialog/table_rows.h"
#include "recorded_report.h"

namespace palvetta {
namespace {

using TCells = std::vector<std::u16string>;

// Collects each column's caption, in order, for comparison.
TCells Captions(const TReportTable& table) {
  TCells captions;
  for (const TColumn& column : table.Columns) captions.push_back(column.Caption);
  return captions;
}

// ListCells splits a row into one cell per column; at() makes a missing row throw.
TCells RowCells(const TReportTable& table, size_t row) { return ListCells(table.Items.at(row), table.Columns); }

// The recorded report is read once for the whole suite, and Section returns a reference into it.
// That reference stays valid only until TearDownTestSuite deletes FReport.
class RecordedSections : public testing::Test {
 protected:
  static void SetUpTestSuite() { FReport = new TRecordedReport(ReadRecordedReport("idle_worker.txt")); }
  static void TearDownTestSuite() { delete FReport; }
  static const std::u16string& Section(std::u16string_view name) { return FReport->Section(name).Content; }
  static TRecordedReport* FReport;
};
TRecordedReport* RecordedSections::FReport = nullptr;

TEST_F(RecordedSections, ModulesByColumnsFoundWithTheVersionRightAligned) {
  // "|" separates the captions. As the assertions show, a leading "^" upper-cases a column and a
  // leading blank right-aligns it.
  const TReportTable table = FormatBoundariesTable(Section(u"modules"), u"^handle|file name| version|path", false);
  ASSERT_TRUE(table.IsList());
  EXPECT_EQ(Captions(table), (TCells{u"handle", u"file name", u"version", u"path"}));
  EXPECT_EQ(table.Columns[2].Format, caRight);
  // Each module line of the recording gives one row.
  EXPECT_EQ(table.Items.size(), 17u);
  // A module without a version gets an empty version cell, not a shifted row.
  EXPECT_EQ(RowCells(table, 0), (TCells{u"000000007B000000", u"kernelbase.dll", u"", u"C:\\windows\\system32\\"}));
  EXPECT_EQ(RowCells(table, 1),
            (TCells{u"000000007B600000", u"kernel32.dll", u"10.0.18362.1350", u"C:\\windows\\system32\\"}));
  EXPECT_FALSE(table.FixedPitch);
}

TEST_F(RecordedSections, RegistersWithTheirEqualSignsRemoved) {
  // The third argument is true here and false for modules, matching FixedPitch in both tests.
  const TReportTable table = FormatBoundariesTable(Section(u"cpu registers"), u"reg.|content", true);
  ASSERT_EQ(table.Items.size(), 17u);
  // The "=" between name and value leaves no cell of its own: each row has just the register and
  // its value.
  EXPECT_EQ(RowCells(table, 0), (TCells{u"rax", u"0000000000000010"}));
  EXPECT_EQ(RowCells(table, 6), (TCells{u"r8", u"00000000003711c8"}));
  EXPECT_TRUE(table.FixedPitch);
}

TEST_F(RecordedSections, ProcessesChooseTheirHeaderByTheColumnsFound) {
  // The processes formatter picks its captions from how many column boundaries it finds.
  const TReportTable table = FormatProcessesTable(Section(u"processes"));
  ASSERT_TRUE(table.IsList());
  EXPECT_EQ(Captions(table),
            (TCells{u"id", u"file name", u"session", u"gdi objects", u"user objects", u"priority", u"path"}));
  EXPECT_EQ(RowCells(table, 6), (TCells{u"144", u"report_content_child.exe", u"1", u"0", u"0", u"normal",
                                        u"C:\\Palvetta\\build\\tests\\crash\\capture"}));
}

TEST(ProcessesTable, AnUnknownNumberOfColumnsLeavesTheText) {
  const struct {
    const char* Case;
    std::u16string Text;
    size_t Columns;
  } cases[] = {
      {"2 boundaries", u"030 aaa.exe C:\\w\r\n044 bbb.exe C:\\w\r\n064 ccc.exe C:\\w", 0},
      {"3 boundaries", u"030 aaa.exe normal C:\\w\r\n044 bbb.exe normal C:\\w\r\n064 ccc.exe normal C:\\w", 4},
      {"7 boundaries", u"030 a 1 0 0 x normal C:\\w\r\n044 b 1 0 0 x normal C:\\w\r\n064 c 1 0 0 x normal C:\\w", 0},
  };
  for (const auto& c : cases) {
    const TReportTable table = FormatProcessesTable(c.Text);
    EXPECT_EQ(table.Columns.size(), c.Columns) << c.Case;
    EXPECT_EQ(table.IsList(), c.Columns > 0) << c.Case;
    EXPECT_EQ(table.Text, c.Text) << c.Case;
  }
}

TEST_F(RecordedSections, StackDumpTabsFollowTheSixteenDigitAddresses) {
  // Each row splits after the 16-digit address and again before the character column.
  const TReportTable table = FormatDumpTable(Section(u"stack dump"));
  ASSERT_EQ(table.Items.size(), 20u);
  EXPECT_EQ(RowCells(table, 0), (TCells{u"0000000003b8fdb0", u"e0 fd b8 03 00 00 00 00 - bf 18 00 40 01 00 00 00",
                                        u"...........@...."}));
  // A row whose characters begin with a blank still splits at the same place.
  EXPECT_EQ(RowCells(table, 16), (TCells{u"0000000003b8feb0", u"20 5f 02 70 01 00 00 00 - 00 00 00 00 00 00 00 00",
                                         u"_.p............"}));
  EXPECT_EQ(Captions(table), (TCells{u"address", u"data - hexadecimal", u"data - chars"}));
  EXPECT_TRUE(table.FixedPitch);
}

TEST_F(RecordedSections, DisassemblyWithLineNumbersMarksTheFaultingInstruction) {
  const TReportTable table = FormatDisassemblyTable(Section(u"disassembling"));
  // The 8 rows include the label row 0.
  ASSERT_EQ(table.Items.size(), 8u);
  EXPECT_EQ(Captions(table), (TCells{u"address", u"line", u"asm code", u"comments"}));
  // The marker position becomes a no-break space in every code cell, marked or not. The fault mark
  // shows only as the row's kFaultRowColour.
  EXPECT_EQ(RowCells(table, 1), (TCells{u"000000014000166c", u"29", u"\u00a0 push    rbp", u""}));
  EXPECT_EQ(RowCells(table, 4), (TCells{u"0000000140001677", u"", u"\u00a0 mov     dword ptr [rax], 1", u""}));
  EXPECT_EQ(table.Items[4].ForceColor, kFaultRowColour);
  EXPECT_EQ(table.Items[1].ForceColor, 0u);
  // The label's comment in its own column.
  EXPECT_EQ(RowCells(table, 0).back(), u"; function entry point");
  EXPECT_TRUE(table.FixedPitch);
}

TEST(DisassemblyTable, WithoutLineNumbersOnlyTheAddressIsSplitOff) {
  // 57 dashes make the separator line "; " plus 57 dashes.
  const std::u16string dashes(57, u'-');
  const std::u16string text =
      u"0000000140001000   sub     rsp, $28\r\n"
      u"0000000140001004 > call    qword ptr [$14000106c]  ; GetTickCount (kernel32.dll)\r\n"
      u"\r\n"
      u"; " + dashes + u"\r\n"
      u"0000000140001009   ret";
  const TReportTable table = FormatDisassemblyTable(text);
  ASSERT_EQ(table.Columns.size(), 3u);
  EXPECT_EQ(RowCells(table, 1),
            (TCells{u"0000000140001004", u"\u00a0 call    qword ptr [$14000106c]", u"; GetTickCount (kernel32.dll)"}));
  EXPECT_EQ(table.Items[1].ForceColor, kFaultRowColour);
  // A separator line is no comment; it loses its dashes where the columns are, the TAB
  // put there with them.
  EXPECT_EQ(table.Items[3].Captions, u"; " + dashes.substr(36));
}

TEST(DisassemblyTable, NoMarkInTheFirstLinesGivesOnlyTheAddressColumn) {
  const TReportTable table = FormatDisassemblyTable(u"0000000140001000 12  sub     rsp, $28\r\n0000000140001004     ret");
  ASSERT_EQ(table.Columns.size(), 3u);
  // Without a ">" mark in the first lines, the line number and the code stay together in the code
  // column.
  EXPECT_EQ(RowCells(table, 0), (TCells{u"0000000140001000", u"12  sub     rsp, $28", u""}));
}

// A label, with or without line numbers, stands whole in the code column with its comment in the
// comments column. It gets no fault colour, even right after a marked line.
TEST(DisassemblyTable, ALabelStandsWholeInTheCodeColumn) {
  const struct {
    const char* Case;
    std::u16string Text;
    size_t Row;
    TCells Label;
  } cases[] = {
      {"with line numbers",
       u"public kernel32.BaseThreadInitThunk:  ; function entry point\r\n"
       u"000000007b62d1d0 12   push    rbx\r\n"
       u"000000007b62d1d1    > sub     rsp, $20",
       0,
       {u"", u"", u"public kernel32.BaseThreadInitThunk:", u"; function entry point"}},
      {"without line numbers",
       u"public kernel32.BaseThreadInitThunk:\r\n"
       u"000000007b62d1d0 > push    rbx",
       0,
       {u"", u"public kernel32.BaseThreadInitThunk:", u""}},
      {"a jump target", u"0000000140001000 > jmp     loc_140001010\r\nloc_140001010:", 1, {u"", u"loc_140001010:", u""}},
  };
  for (const auto& c : cases) {
    const TReportTable table = FormatDisassemblyTable(c.Text);
    EXPECT_EQ(RowCells(table, c.Row), c.Label) << c.Case;
    EXPECT_EQ(table.Items.at(c.Row).ForceColor, 0u) << c.Case;
  }
}

// Hardware lines form one headerless, fixed-pitch column: "+" lines are tinted blue, and leading
// blanks become no-break spaces.
TEST_F(RecordedSections, HardwareIsAFixedPitchTreeOfPlusAndMinusLines) {
  const TReportTable table = FormatGenericTable(Section(u"hardware"));
  ASSERT_TRUE(table.IsList());
  EXPECT_EQ(table.Columns.size(), 1u);
  EXPECT_FALSE(table.ShowHeader);
  EXPECT_TRUE(table.FixedPitch);
  EXPECT_EQ(table.Items[0].Captions, u"+ Display adapters");
  EXPECT_EQ(table.Items[0].ForceColor, kBlueTint);
  EXPECT_EQ(table.Items[1].Captions, u"\u00a0\u00a0- Wine Adapter");
  EXPECT_EQ(table.Items[1].ForceColor, 0u);
}

// In these cases a ">>" text, a single line or mostly long lines stay text. One 81-character line
// keeps the text among five short lines but becomes a list among six.
TEST(GenericTable, TablesTextsAndHeaders) {
  const std::u16string longLine(81, u'x');
  const struct {
    const char* Case;
    std::u16string Text;
    bool List;
    bool Header;
    bool FixedPitch;
    std::vector<TCells> Rows;
  } cases[] = {
      {"not yet calculated", u">> will be calculated soon", false, false, false, {}},
      {"a single line", u"name value", false, false, false, {}},
      {"mostly long lines", longLine + u"\r\n" + longLine + u"\r\nshort", false, false, false, {}},
      {"one long line among five short", u"a 1\r\nb 2\r\nc 3\r\nd 4\r\ne 5\r\n" + longLine, false, false, false, {}},
      {"one long line among six short", u"a 1\r\nb 2\r\nc 3\r\nd 4\r\ne 5\r\nf 6\r\n" + longLine, true, false, false,
       {}},
      {"columns found", u"ab cd\r\nef gh\r\nij kl", true, false, false, {{u"ab", u"cd"}, {u"ef", u"gh"}, {u"ij", u"kl"}}},
      {"TAB-separated cells", u"a\tb\r\nc\td\te", true, false, false, {{u"a", u"b", u""}, {u"c", u"d", u"e"}}},
      {"a header row", u"^^key\t value\r\nk1\t1", true, true, false, {{u"K1", u"1"}}},
      {"a header makes a table of one line", u"^key\tvalue", false, true, false, {}},
      {"a plus-minus list after a \"!\" line", u"!warning\r\n+ group\r\n  - entry", true, false, true,
       {{u"warning"}, {u"+ group"}, {u"\u00a0\u00a0- entry"}}},
  };
  for (const auto& c : cases) {
    const TReportTable table = FormatGenericTable(c.Text);
    EXPECT_EQ(table.IsList(), c.List) << c.Case;
    EXPECT_EQ(table.ShowHeader, c.Header) << c.Case;
    EXPECT_EQ(table.FixedPitch, c.FixedPitch) << c.Case;
    EXPECT_EQ(table.Text, c.Text) << c.Case;
    // Cases with no expected rows check only the flags and the kept text.
    if (c.Rows.empty()) continue;
    std::vector<TCells> rows;
    for (size_t row = 0; row < table.Items.size(); ++row) rows.push_back(RowCells(table, row));
    EXPECT_EQ(rows, c.Rows) << c.Case;
  }
}

TEST(GenericTable, AHeaderRowNamesTheColumns) {
  const TReportTable tabbed = FormatGenericTable(u"^^key\t value\r\nk1\t1");
  // "^^key" gives an upper-cased key column and " value" a right-aligned one, which matches the K1
  // cell upper-cased in the cases above.
  EXPECT_EQ(tabbed.Columns, (TColumns{{u"key", caLeft, true}, {u"value", caRight, false}}));
  const TReportTable found = FormatGenericTable(u"^name  size\r\nalpha  12\r\nbeta   7\r\ngamma  300");
  EXPECT_EQ(found.Columns, (TColumns{{u"name", caLeft, false}, {u"size", caLeft, false}}));
  ASSERT_EQ(found.Items.size(), 3u);
  // Found columns put a TAB at each boundary, so "gamma  300" becomes "gamma \t300", keeping one
  // blank.
  EXPECT_EQ(found.Items[2].Captions, u"gamma \t300");
}

// "!" rows are tinted red and "+" rows blue, while other rows have no forced colour.
TEST(GenericTable, ThePlusAndExclamationRowsAreTinted) {
  const TReportTable table = FormatGenericTable(u"!warning\r\n+ group\r\n  - entry");
  ASSERT_EQ(table.Items.size(), 3u);
  EXPECT_EQ(table.Items[0].ForceColor, kRedTint);
  EXPECT_EQ(table.Items[1].ForceColor, kBlueTint);
  EXPECT_EQ(table.Items[2].ForceColor, 0u);
}

}  // namespace
}  // namespace palvetta
