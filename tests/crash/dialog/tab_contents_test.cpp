// The tabs' parts and the call-stack table on a report the reporter wrote under Wine for a
// crash beside an idle worker (reports/idle_worker.txt), and on the same kind of report
// recorded while its sections were still being calculated (reports/pending.txt).

#include "crash/dialog/tab_contents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/dialog/call_stack_table.h"
#include "crash/dialog/table_rows.h"
#include "recorded_report.h"

namespace palvetta {
namespace {

using TCells = std::vector<std::u16string>;
using TNames = std::vector<std::u16string>;

// ListCells splits the row's captions into one cell per column; at() makes an out-of-range row
// throw instead of reading past the items.
TCells RowCells(const TReportTable& table, size_t row) { return ListCells(table.Items.at(row), table.Columns); }

// Each item's content is "text of " plus its name, so a test can tell which section a tab's text
// came from.
std::vector<TReportItem> Items(const TNames& names) {
  std::vector<TReportItem> items;
  for (const std::u16string& name : names) items.push_back({name, u"text of " + name});
  return items;
}

// With a crash header the first tab is "general". Threads up to the modules section fold into one
// "call stack" or "call stacks" tab, while "thread $28", after modules, keeps its own tab. A leak
// header gets no general tab.
TEST(TabCaptions, FollowTheSectionsWithTheThreadsInOneTab) {
  const std::vector<TReportItem> header = Items({u"date/time", u"computer name"});
  const std::vector<TReportItem> leakHeader = Items({u"allocation number", u"size"});
  const struct {
    const char* Case;
    std::vector<TReportItem> Header;
    TNames Sections;
    TNames Captions;
  } cases[] = {
      {"one thread", header, {u"main thread ($1c)", u"modules", u"cpu registers", u"disassembling"},
       {u"general", u"call stack", u"modules", u"cpu regs", u"disasm"}},
      {"further threads join the call stack", header,
       {u"thread $20", u"main thread ($1c)", u"thread $24", u"modules", u"thread $28"},
       {u"general", u"call stacks", u"modules", u"thread $28"}},
      {"no sections yet", header, {}, {u"general", u"call stack"}},
      {"a leak report", leakHeader, {u"call stack", u"modules"}, {u"call stack", u"modules"}},
      {"a leak report beginning with its memory", leakHeader, {u"memory dump", u"modules"},
       {u"memory dump", u"modules"}},
  };
  // The section names become items through Items, the same way as the header.
  for (const auto& c : cases) EXPECT_EQ(TabCaptions(c.Header, Items(c.Sections)), c.Captions) << c.Case;
}

// Past the general tab, each index maps to a section after the joined threads: tab 1 reports the
// first thread's name. Both -1 and one past the last tab give Index -1 and no section.
TEST(SelectedContent, EachTabShowsItsSectionAfterTheJoinedThreads) {
  const std::vector<TReportItem> header = Items({u"date/time", u"computer name"});
  const std::vector<TReportItem> sections = Items({u"thread $20", u"main thread ($1c)", u"modules", u"processes"});
  const struct {
    const char* Case;
    int Tab;
    int Index;
    std::u16string Section;
  } cases[] = {
      {"no tab", -1, -1, u""},         {"general", 0, 0, u""},
      {"call stacks", 1, 1, u"thread $20"}, {"modules", 2, 2, u"modules"},
      {"processes", 3, 3, u"processes"},    {"past the last", 4, -1, u""},
  };
  for (const auto& c : cases) {
    const TTabContent part = SelectedContent(c.Tab, header, sections);
    EXPECT_EQ(part.Index, c.Index) << c.Case;
    EXPECT_EQ(part.Section, c.Section) << c.Case;
  }
  // The general tab's text is each header name and value joined by a TAB, with rows joined by
  // CRLF.
  EXPECT_EQ(SelectedContent(0, header, sections).Text, u"date/time\ttext of date/time\r\ncomputer name\ttext of computer name");
  // Each thread gets a ">> " heading line before its content, and threads are separated by an
  // empty line.
  EXPECT_EQ(SelectedContent(1, header, sections).Text,
            u">> thread $20\r\ntext of thread $20\r\n\r\n>> main thread ($1c)\r\ntext of main thread ($1c)");
  // A plain section's text is its content unchanged.
  EXPECT_EQ(SelectedContent(3, header, sections).Text, u"text of processes");
}

TEST(SelectedContent, ALeakReportHasNoGeneralTab) {
  const std::vector<TReportItem> header = Items({u"allocation number"});
  // With a leak header, tab 0 is the first section, given the same ">> " heading as a thread.
  EXPECT_EQ(SelectedContent(0, header, Items({u"call stack", u"modules"})).Text, u">> call stack\r\ntext of call stack");
  EXPECT_EQ(SelectedContent(1, header, Items({u"call stack", u"modules"})).Section, u"modules");
  EXPECT_EQ(SelectedContent(0, header, Items({u"memory dump", u"modules"})).Section, u"memory dump");
  EXPECT_EQ(SelectedContent(1, header, Items({u"memory dump", u"modules"})).Section, u"modules");
}

// The section name chooses the columns and the pitch. A being-calculated text gives no columns,
// while an internal-error line in the disassembly tab still gets an address column without fixed
// pitch.
TEST(FormatTabContent, TheSectionChoosesTheFormatter) {
  const struct {
    const char* Case;
    int Index;
    std::u16string Section;
    std::u16string Text;
    TCells Captions;
    bool FixedPitch;
  } cases[] = {
      {"header", 0, u"", u"a\t1\r\nb\t2", {u"description", u"value"}, false},
      {"call stack", 1, u"thread $20", u">> thread $20\r\n0000000140001000 main", {u"address", u"module"}, false},
      {"memory dump", 2, u"memory dump", u"0000000003b8fdb0  e0", {u"address", u"data - hexadecimal", u"data - chars"},
       true},
      {"modules", 2, u"modules", u"a b c d\r\ne f g h\r\ni j k l", {u"handle", u"file name", u"version", u"path"}, false},
      {"registers", 3, u"cpu registers", u"rax = 1\r\nrbx = 2\r\nrcx = 3", {u"reg.", u"content"}, true},
      {"stack dump", 4, u"stack dump", u"0000000003b8fdb0  e0", {u"address", u"data - hexadecimal", u"data - chars"},
       true},
      {"disassembly", 5, u"disassembling", u"0000000140001000   ret", {u"address", u"asm code", u"comments"}, true},
      {"another section", 6, u"hardware", u"+ a\r\n  - b", {u""}, true},
      {"a section being calculated", 2, u"modules", u">> will be calculated soon", {}, false},
      {"an internal error", 5, u"disassembling", u">> internal error in Disassemble", {u"address"}, false},
  };
  for (const auto& c : cases) {
    // Brace-initialises a TTabContent from index, section name and text.
    const TReportTable table = FormatTabContent({c.Index, c.Section, c.Text});
    TCells captions;
    for (const TColumn& column : table.Columns) captions.push_back(column.Caption);
    EXPECT_EQ(captions, c.Captions) << c.Case;
    EXPECT_EQ(table.FixedPitch, c.FixedPitch) << c.Case;
  }
  // A default-initialised content formats to no list.
  EXPECT_FALSE(FormatTabContent({}).IsList());
}

// The tabs follow the order of the sections in the recorded file.
TEST(RecordedReport, TabsInTheReportsSectionOrder) {
  const TRecordedReport report = ReadRecordedReport("idle_worker.txt");
  EXPECT_EQ(TabCaptions(report.Header, report.Sections),
            (TNames{u"general", u"call stacks", u"modules", u"processes", u"hardware", u"cpu regs", u"stack dump",
                    u"disasm"}));
  const TReportTable general = FormatTabContent(SelectedContent(0, report.Header, report.Sections));
  // The general table has one row per header item, so row 22 is the header's 23rd item.
  ASSERT_EQ(general.Items.size(), report.Header.size());
  EXPECT_EQ(RowCells(general, 22), (TCells{u"exception class", u"EAccessViolation"}));
}

// Reads and formats the recorded call stack once for all the tests in this suite. FTable lives
// from SetUpTestSuite to TearDownTestSuite, so a change made by one test would be seen by the
// next.
class RecordedCallStack : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const TRecordedReport report = ReadRecordedReport("idle_worker.txt");
    FTable = new TReportTable(FormatTabContent(SelectedContent(1, report.Header, report.Sections)));
  }
  static void TearDownTestSuite() { delete FTable; }
  static TReportTable* FTable;
};
// Stays null until the suite's setup runs.
TReportTable* RecordedCallStack::FTable = nullptr;

TEST_F(RecordedCallStack, EveryKindOfColumnTheThreadsHave) {
  TCells captions;
  for (const TColumn& column : FTable->Columns) captions.push_back(column.Caption);
  // Two columns share the caption "rel.": the first follows the address and the second the line
  // number.
  EXPECT_EQ(captions, (TCells{u"address", u"rel.", u"module", u"unit", u"line", u"rel.", u"function"}));
  // The address column is upper-cased, as the expected "…1A84" cells show.
  EXPECT_TRUE(FTable->Columns[0].UpperCase);
  EXPECT_EQ(FTable->Columns[4].Format, caRight);
  EXPECT_FALSE(FTable->FixedPitch);
}

// Each thread's frames split at that thread's own column boundaries and then map onto the shared
// columns. Row 4's empty unit, line and line offset are columns that frame lacks.
TEST_F(RecordedCallStack, FramesSplitByEachThreadsOwnColumns) {
  const struct {
    size_t Row;
    TCells Cells;
  } cases[] = {
      {1, {u"0000000140001677", u"+0B", u"report_content_child.exe", u"report_content_child.cpp", u"29", u"+0",
           u"ReportChildWriteNowhere"}},
      {4, {u"000000007B627E47", u"+07", u"kernel32.dll", u"", u"", u"", u"BaseThreadInitThunk"}},
      // The creating thread's frame stays in its thread's block.
      {7, {u"0000000140001908", u"+3E", u"report_content_child.exe", u"report_content_child.cpp", u"89", u"+1",
           u"(anonymous namespace)::RunWorker(unsigned long (*)(void*), unsigned long)"}},
      // The main thread's wider columns: its own boundaries. ("&" doubled: the list draws
      // its cells with access-key marks.)
      {13, {u"0000000140001A84", u"+11C", u"report_content_child.exe", u"report_content_child.cpp", u"108", u"+10",
            u"(anonymous namespace)::CrashBesideAnIdleWorker(std::__cxx11::basic_string<wchar_t, "
            u"std::char_traits<wchar_t>, std::allocator<wchar_t> > const&&)"}},
  };
  // The row number is printed so that a failure names its row.
  for (const auto& c : cases) EXPECT_EQ(RowCells(*FTable, c.Row), c.Cells) << "row " << c.Row;
}

// Thread titles and the "created by" heading are both heading-coloured, but only titles have Title
// set. Row 8, the empty line between threads, is also heading-coloured.
TEST_F(RecordedCallStack, ThreadTitlesAndHeadings) {
  const struct {
    size_t Row;
    std::u16string Captions;
    bool Title;
  } cases[] = {
      {0, u">> thread $158:", true},
      {6, u">> created by main thread ($148) at:", false},
      {8, u"", false},
      {9, u">> main thread ($148):", true},
  };
  for (const auto& c : cases) {
    const TItem& item = FTable->Items.at(c.Row);
    EXPECT_EQ(item.Captions, c.Captions) << "row " << c.Row;
    EXPECT_EQ(item.Title, c.Title) << "row " << c.Row;
    EXPECT_EQ(item.ForceColor, kHeadingRowColour) << "row " << c.Row;
  }
  // A frame row carries no forced colour.
  EXPECT_EQ(FTable->Items[1].ForceColor, 0u);
}

// The columns follow what the frames contain, so relative addresses or line numbers that no frame
// has leave no column. Row 1 is the first frame after the ">> t" title.
TEST(CallStackTable, ColumnsWithoutRelativeAddressesOrLineNumbers) {
  const struct {
    const char* Case;
    std::u16string Text;
    TCells Captions;
    TCells FirstFrame;
  } cases[] = {
      {"module, unit and function", u">> t\r\n00401000 a.exe unit1 Func\r\n00402000 b.dll unit2 Other",
       {u"address", u"module", u"unit", u"function"}, {u"00401000", u"a.exe", u"unit1", u"Func"}},
      {"module and function", u">> t\r\n00401000 a.exe Func\r\n00402000 b.dll Other", {u"address", u"module", u"function"},
       {u"00401000", u"a.exe", u"Func"}},
      {"address alone", u">> t\r\n00401000\r\n00402000", {u"address"}, {u"00401000"}},
  };
  for (const auto& c : cases) {
    const TReportTable table = FormatCallStackTable(c.Text);
    TCells captions;
    for (const TColumn& column : table.Columns) captions.push_back(column.Caption);
    EXPECT_EQ(captions, c.Captions) << c.Case;
    EXPECT_EQ(RowCells(table, 1), c.FirstFrame) << c.Case;
  }
}

// A ">>" line that is not a thread title, like an internal error, is coloured as a heading but not
// marked as a title.
TEST(CallStackTable, AnInternalErrorIsAHeadingButNoTitle) {
  const TReportTable table = FormatCallStackTable(u">> internal error in StackTrace\r\n00401000 a.exe");
  EXPECT_EQ(table.Items[0].ForceColor, kHeadingRowColour);
  EXPECT_FALSE(table.Items[0].Title);
}

// Recorded from an exception object before its report was completed.
TEST(PendingReport, SectionsBeingCalculatedAreTextUntilTheyArrive) {
  // The complete report supplies the registers' final content for the second half of the test.
  const TRecordedReport pending = ReadRecordedReport("pending.txt");
  const TRecordedReport complete = ReadRecordedReport("idle_worker.txt");
  const std::vector<std::u16string> captions = TabCaptions(pending.Header, pending.Sections);
  // Here tab 2 is "cpu regs", so index 2 below selects the registers section.
  EXPECT_EQ(captions, (TNames{u"general", u"call stacks", u"cpu regs", u"stack dump", u"disasm"}));
  const TReportTable registers = FormatTabContent(SelectedContent(2, pending.Header, pending.Sections));
  EXPECT_FALSE(registers.IsList());
  EXPECT_EQ(registers.Text, u">> will be calculated soon");
  // Once the section arrives the same tab is a table.
  std::vector<TReportItem> arrived = pending.Sections;
  for (TReportItem& section : arrived) {
    if (section.Name == u"cpu registers") section.Content = complete.Section(u"cpu registers").Content;
  }
  EXPECT_TRUE(FormatTabContent(SelectedContent(2, pending.Header, arrived)).IsList());
  // A thread whose stack is still being traced: its first frame, then a heading.
  const TReportTable stacks = FormatTabContent(SelectedContent(1, pending.Header, pending.Sections));
  ASSERT_TRUE(stacks.IsList());
  // Row 1 is the first traced frame, and its last cell is the function.
  EXPECT_EQ(RowCells(stacks, 1).back(), u"palvetta::(anonymous namespace)::ReportTabs::SetUp()");
  // The pending-stack line becomes a heading-coloured row but not a title.
  EXPECT_EQ(stacks.Items[2].Captions, u">> stack will be calculated soon");
  EXPECT_EQ(stacks.Items[2].ForceColor, kHeadingRowColour);
  EXPECT_FALSE(stacks.Items[2].Title);
  // The header's values being calculated are values as any other.
  const TReportTable general = FormatTabContent(SelectedContent(0, pending.Header, pending.Sections));
  // Header values still being calculated make no difference: the general tab stays a list.
  EXPECT_TRUE(general.IsList());
}

}  // namespace
}  // namespace palvetta
