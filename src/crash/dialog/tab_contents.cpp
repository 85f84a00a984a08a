/*
 * Maps the bug report's header and sections onto the report tabs and turns the selected tab's
 * content into a table. TabCaptions and SelectedContent must agree on order: the header tab, then
 * one tab joining the first section with the further-thread sections after it, then one tab for
 * each remaining section. FormatTabContent reads only the Index, Section and Text that
 * SelectedContent filled in.
 */
#include "crash/dialog/tab_contents.h"

#include "crash/dialog/call_stack_table.h"
#include "crash/dialog/table_formatters.h"
#include "crash/dialog/table_text.h"

namespace palvetta {

namespace {

constexpr char16_t kLeakFirstField[] = u"allocation number";
constexpr char16_t kMemoryDump[] = u"memory dump";

bool Named(const TReportItem& item, std::u16string_view name) { return LowerAscii(item.Name) == name; }

// A "$" anywhere in the name marks a further thread, but only the run of such sections directly
// after the first is joined; a later one gets its own tab.
bool IsFurtherThread(const TReportItem& section) { return Contains(section.Name, u"$"); }

bool StartsWithMemoryDump(std::span<const TReportItem> sections) {
  return !sections.empty() && Named(sections.front(), kMemoryDump);
}

// The sections the call-stack tab joins: the first and the further threads after it.
size_t CallStackSections(std::span<const TReportItem> sections) {
  size_t count = 1;
  while (count < sections.size() && IsFurtherThread(sections[count])) ++count;
  return count;
}

}  // namespace

bool IsLeakReport(std::span<const TReportItem> header) {
  return !header.empty() && Named(header.front(), kLeakFirstField);
}

std::vector<std::u16string> TabCaptions(std::span<const TReportItem> header, std::span<const TReportItem> sections) {
  std::vector<std::u16string> captions;
  if (!IsLeakReport(header)) {
    captions = {u"general", u"call stack"};
  } else {
    captions = {StartsWithMemoryDump(sections) ? kMemoryDump : u"call stack"};
  }
  if (sections.size() > 1 && IsFurtherThread(sections[1])) captions.back() += u's';
  for (size_t i = CallStackSections(sections); i < sections.size(); ++i) {
    const std::u16string name = LowerAscii(sections[i].Name);
    captions.push_back(name == u"cpu registers" ? u"cpu regs" : name == u"disassembling" ? u"disasm" : sections[i].Name);
  }
  return captions;
}

TTabContent SelectedContent(int tabIndex, std::span<const TReportItem> header, std::span<const TReportItem> sections) {
  TTabContent content;
  if (tabIndex < 0) return content;
  // A leak report has no general tab, so its tab 0 stands for index 1, the call stack or memory
  // dump.
  const int index = tabIndex + (IsLeakReport(header) ? 1 : 0);
  if (index == 0) {
    content.Index = 0;
    for (const TReportItem& field : header) {
      // Fields become "name TAB content" lines with CRLF between them; an empty header gives Index
      // 0 with empty text.
      if (!content.Text.empty()) content.Text += u"\r\n";
      content.Text += field.Name + u"\t" + field.Content;
    }
    return content;
  }
  const size_t joined = CallStackSections(sections);
  if (index == 1 && !StartsWithMemoryDump(sections)) {
    content.Index = 1;
    for (size_t i = 0; i < joined && i < sections.size(); ++i) {
      if (i > 0) content.Text += u"\r\n\r\n";
      // Each joined section starts with a ">> name" line, and an empty line separates the
      // sections. For threads main and t$1 the text reads ">> main", its content, an empty line,
      // ">> t$1", then its content.
      content.Text += u">> " + sections[i].Name + u"\r\n" + sections[i].Content;
    }
    if (!sections.empty()) content.Section = sections.front().Name;
    return content;
  }
  const size_t section = static_cast<size_t>(index) + joined - 2;
  // A tab index past the last section leaves Index -1, which FormatTabContent turns into an empty
  // table.
  if (section >= sections.size()) return content;
  content.Index = index;
  content.Section = sections[section].Name;
  content.Text = sections[section].Content;
  return content;
}

TReportTable FormatTabContent(const TTabContent& content) {
  if (content.Index < 0) return {};
  const std::u16string section = LowerAscii(content.Section);
  // These text checks come before any index or name test, so a part whose text opens with either
  // marker keeps that formatter on whichever tab it is.
  if (StartsWith(content.Text, u">> will be")) return FormatGenericTable(content.Text);
  if (StartsWith(content.Text, u">> internal")) return FormatCallStackTable(content.Text);
  if (content.Index == 0) return FormatHeaderTable(content.Text);
  if (section == kMemoryDump) return FormatDumpTable(content.Text);
  if (content.Index == 1) return FormatCallStackTable(content.Text);
  if (section == u"modules") return FormatBoundariesTable(content.Text, u"^handle|file name| version|path", false);
  if (section == u"cpu registers") return FormatBoundariesTable(content.Text, u"reg.|content", true);
  if (section == u"stack dump") return FormatDumpTable(content.Text);
  if (section == u"processes") return FormatProcessesTable(content.Text);
  if (section == u"disassembling") return FormatDisassemblyTable(content.Text);
  return FormatGenericTable(content.Text);
}

}  // namespace palvetta
