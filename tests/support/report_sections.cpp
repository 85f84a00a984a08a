/*
 * Splits a report's text into titled sections and finds one by the start of its title. Blocks run
 * from one CR LF CR LF to the next, and each is cut at its first CR LF into title and content.
 */
#include "support/report_sections.h"

namespace palvetta {

std::vector<TReportSection> ReportSections(std::string_view report) {
  std::vector<TReportSection> sections;
  // The header ends at the first empty line; each section after one.
  size_t start = report.find("\r\n\r\n");
  while (start != std::string_view::npos) {
    start += 4;
    const size_t end = report.find("\r\n\r\n", start);
    // The last block has no separator after it, and npos as the length takes the rest. Example:
    // "h\r\n\r\nA:\r\nx" gives one section, "A:" with content "x". Text with no empty line gives
    // no sections.
    const std::string_view block = report.substr(start, end == std::string_view::npos ? end : end - start);
    const size_t titleEnd = block.find("\r\n");
    TReportSection section;
    section.Title = std::string(block.substr(0, titleEnd));
    if (titleEnd != std::string_view::npos) section.Content = std::string(block.substr(titleEnd + 2));
    sections.push_back(std::move(section));
    start = end;
  }
  return sections;
}

const TReportSection* FindSection(const std::vector<TReportSection>& sections, std::string_view titleStart) {
  for (const TReportSection& section : sections) {
    if (section.Title.compare(0, titleStart.size(), titleStart) == 0) return &section;
  }
  return nullptr;
}

}  // namespace palvetta
