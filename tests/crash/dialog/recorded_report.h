#pragma once
// A bug report recorded from the reporter under Wine, read back into the header fields
// and sections the report was assembled from: the header's "name : value" lines up to the
// first empty line, then per section its title line and its lines, an empty line of its
// text written as ".". The report ends a title with ":" unless the section's name has one,
// as a thread's section has.

#include <string>
#include <vector>

#include "crash/report/report_assembly.h"

namespace palvetta {

struct TRecordedReport {
  std::vector<TReportItem> Header;
  std::vector<TReportItem> Sections;
  // The section of that name; the test fails when there is none.
  const TReportItem& Section(std::u16string_view name) const;
};

// fileName: a file in the recorded reports' folder.
TRecordedReport ReadRecordedReport(const std::string& fileName);

}  // namespace palvetta
