#pragma once
// Which parts of the bug report the tabs show, and how each part becomes a table. The
// report is its header (name/value fields) and its named sections; the call-stack tab
// joins the first section with the further threads' sections that follow it (their
// names hold "$").

#include <span>
#include <string>
#include <vector>

#include "crash/dialog/report_table.h"
#include "crash/report/report_assembly.h"

namespace palvetta {

// A leak report (its first header field is "allocation number") has no general tab.
bool IsLeakReport(std::span<const TReportItem> header);

// The tab captions: "general", "call stack" ("call stacks" with further threads), then
// the other sections' names ("cpu registers" as "cpu regs", "disassembling" as
// "disasm"). A leak report starts with "call stack", or "memory dump" when that is its
// first section.
std::vector<std::u16string> TabCaptions(std::span<const TReportItem> header, std::span<const TReportItem> sections);

// What a tab shows: its index in section terms (the tab's index, one more in a leak
// report; 0 the header, 1 the call stacks), the section's name and its text.
struct TTabContent {
  int Index = -1;
  std::u16string Section;
  std::u16string Text;
};
// The content of the tab at tabIndex; Index -1 for no tab (tabIndex < 0) or one past the
// report's parts.
TTabContent SelectedContent(int tabIndex, std::span<const TReportItem> header, std::span<const TReportItem> sections);

// The content as a table, by the formatter its section asks for; a section still being
// calculated is shown as it stands.
TReportTable FormatTabContent(const TTabContent& content);

}  // namespace palvetta
