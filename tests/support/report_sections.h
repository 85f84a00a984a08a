#pragma once
// The sections of a bug report's text: after the header lines, blocks separated by an
// empty line, each a title line and its content lines (CR LF between lines).

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

struct TReportSection {
  std::string Title;    // with its ":"
  std::string Content;  // the lines after the title, CR LF between them
};

std::vector<TReportSection> ReportSections(std::string_view report);

// The first section whose title starts with the text; nullptr when none does.
const TReportSection* FindSection(const std::vector<TReportSection>& sections, std::string_view titleStart);

}  // namespace palvetta
