/*
 * Splits a bug report into tabs and turns the chosen tab into a table. TabCaptions names the tabs,
 * SelectedPart maps a tab index to the header text, the joined call-stack text or one section, and
 * FormatReportPart picks a formatter from that part's index, section name and opening text. In a
 * leak report, which has no header tab, the part index is one more than the tab index.
 */
#include "crash/dialog/report_parts.h"

#include "crash/dialog/call_stack_table.h"
#include "crash/dialog/part_formatters.h"
#include "crash/dialog/table_text.h"

namespace palvetta {

namespace {

constexpr char16_t kLeakFirstField[] = u"allocation number";
constexpr char16_t kMemoryDump[] = u"memory dump";

bool Named(const TReportItem& item, std::u16string_view name) { return LowerAscii(item.Name) == name; }

bool IsFurtherThread(const TReportItem& section) { return Contains(section.Name, u"$"); }

bool StartsWithMemoryDump(std::span<const TReportItem> sections) {
  return !sections.empty() && Named(sections.front(), kMemoryDump);
}

// The sections the call-stack tab joins: the first and the further threads after it.
size_t CallStackSections(std::span<const TReportItem> sections) {
  // Starts at 1 so the first section always counts, even when sections is empty; callers check
  // sections.size() before indexing with the result.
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
  // Only the section right after the first decides the plural, and the s goes on the last caption
  // so far.
  if (sections.size() > 1 && IsFurtherThread(sections[1])) captions.back() += u's';
  for (size_t i = CallStackSections(sections); i < sections.size(); ++i) {
    const std::u16string name = LowerAscii(sections[i].Name);
    captions.push_back(name == u"cpu registers" ? u"cpu regs" : name == u"disassembling" ? u"disasm" : sections[i].Name);
  }
  return captions;
}

TReportPart SelectedPart(int tabIndex, std::span<const TReportItem> header, std::span<const TReportItem> sections) {
  TReportPart part;
  if (tabIndex < 0) return part;
  const int index = tabIndex + (IsLeakReport(header) ? 1 : 0);
  if (index == 0) {
    part.Index = 0;
    for (const TReportItem& field : header) {
      if (!part.Text.empty()) part.Text += u"\r\n";
      part.Text += field.Name + u"\t" + field.Content;
    }
    return part;
  }
  const size_t joined = CallStackSections(sections);
  if (index == 1 && !StartsWithMemoryDump(sections)) {
    part.Index = 1;
    for (size_t i = 0; i < joined && i < sections.size(); ++i) {
      if (i > 0) part.Text += u"\r\n\r\n";
      part.Text += u">> " + sections[i].Name + u"\r\n" + sections[i].Content;
    }
    if (!sections.empty()) part.Section = sections.front().Name;
    return part;
  }
  // After the header and the joined tab, indices run on through the sections that follow the
  // joined ones. With sections main, t$1, t$2, modules, joined is 3, so index 2 gives section 3
  // (modules). In a leak report whose first section is a memory dump, joined is 1 and index 1
  // reaches this line as section 0.
  const size_t section = static_cast<size_t>(index) + joined - 2;
  if (section >= sections.size()) return part;
  part.Index = index;
  part.Section = sections[section].Name;
  part.Text = sections[section].Content;
  return part;
}

TReportTable FormatReportPart(const TReportPart& part) {
  if (part.Index < 0) return {};
  const std::u16string section = LowerAscii(part.Section);
  if (StartsWith(part.Text, u">> will be")) return FormatGenericPart(part.Text);
  if (StartsWith(part.Text, u">> internal")) return FormatCallStackPart(part.Text);
  // The memory-dump name is checked before Index 1, because a leak report's leading memory dump
  // arrives with Index 1 and would otherwise go to the call-stack formatter.
  if (part.Index == 0) return FormatHeaderPart(part.Text);
  if (section == kMemoryDump) return FormatDumpPart(part.Text);
  if (part.Index == 1) return FormatCallStackPart(part.Text);
  if (section == u"modules") return FormatBoundariesPart(part.Text, u"^handle|file name| version|path", false);
  if (section == u"cpu registers") return FormatBoundariesPart(part.Text, u"reg.|content", true);
  if (section == u"stack dump") return FormatDumpPart(part.Text);
  if (section == u"processes") return FormatProcessesPart(part.Text);
  if (section == u"disassembling") return FormatDisassemblyPart(part.Text);
  return FormatGenericPart(part.Text);
}

}  // namespace palvetta
