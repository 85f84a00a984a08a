// Feeds arbitrary bytes as the bug-report file, and a report, to the save's rules. The
// first byte picks the rules, the next two the size limit and the one after them where
// the file ends and the report (UTF-8) begins. Whatever the file holds, the result ends
// with the new report (a "count" line aside) and its empty line, and stays within what
// the file, the report and a count line can make.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/utf.h"
#include "crash/delivery/report_file.h"

using namespace palvetta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  TReportFileRules rules;
  rules.AppendBugReps = (data[0] & 1) != 0;
  rules.NoDupExcepts = (data[0] & 2) != 0;
  rules.NoDupFreezes = (data[0] & 4) != 0;
  rules.DupExceptDef = static_cast<TSWDupDef>(data[0] >> 3 & 3);
  rules.DupFreezeDef = static_cast<TSWDupDef>(data[0] >> 5 & 3);
  rules.BugRepFileSize = static_cast<uint32_t>(data[1] | data[2] << 8);
  const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const size_t split = rest.empty() ? 0 : data[3] * rest.size() / 256;
  const std::string_view file = rest.substr(0, split);
  const std::u16string report = Utf8ToUtf16(rest.substr(split));

  const std::string saved = ReportFileAfterSave(file, report, rules);
  const std::string reportBytes = Utf16ToUtf8(report);
  if (!saved.ends_with("\r\n\r\n")) std::abort();
  // A count line: "\r\n", the label padded to the checksums' label (within the report),
  // ": " and a number.
  const size_t countLine = 2 + reportBytes.size() + 2 + 20;
  if (saved.size() > file.size() + 2 + reportBytes.size() + countLine + 4) std::abort();
  if (saved.size() < reportBytes.size() + 4) std::abort();
  if (!rules.AppendBugReps && saved != reportBytes + "\r\n\r\n") std::abort();
  return 0;
}
