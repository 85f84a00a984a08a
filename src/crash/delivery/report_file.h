#pragma once
// What saving a report does to the bytes of the bug-report file: reports follow one
// another as UTF-8, each ended by an empty line; a repeated crash is counted in the
// stored report (a "count" header line) instead of being stored again; a file above the
// size limit loses its oldest reports first.

#include <cstdint>
#include <string>
#include <string_view>

#include "crash/settings/settings_table.h"

namespace palvetta {

class ISWSettings;

// The settings that steer the file (their keys: AppendBugReps, NoDupExcepts,
// NoDupFreezes, DupExceptDef, DupFreezeDef, BugRepFileSize).
struct TReportFileRules {
  bool AppendBugReps = true;
  bool NoDupExcepts = true;
  bool NoDupFreezes = true;
  TSWDupDef DupExceptDef = ddCrashStackIdentical;
  TSWDupDef DupFreezeDef = ddAllStacksIdentical;
  uint32_t BugRepFileSize = 100000;  // 0: no limit
};

TReportFileRules ReportFileRulesOf(ISWSettings& settings);

// The file's bytes after saving the report into a file that held fileBytes.
//
// Without AppendBugReps the file holds the new report alone. Otherwise:
// - Duplicates: a report whose "callstack crc" has its full 31 characters is a repeat of
//   an older one when the prefix the duplicate definition picks (9, 20 or all 31
//   characters) starts that one's "callstack crc" too, and "executable", "current
//   module", "exception class" and "version" agree ("exec. date/time" and "module
//   date/time" too when the older one has no version). The newest such report leaves the
//   file, and the new one gains a "count" line behind "callstack crc": the old count
//   plus one (an old report without one counts 1). Exception reports follow NoDupExcepts
//   and DupExceptDef, freeze reports (no "exception class") NoDupFreezes and
//   DupFreezeDef.
// - Size limit: when the file was larger than BugRepFileSize, the oldest reports go until
//   less than three quarters of the limit is left; when the newest report alone is that
//   large, every older report goes, so that the file cannot grow without bound.
// Then the new report and an empty line are appended (behind a line break when foreign
// bytes left the file without one, so that the report still starts a line).
std::string ReportFileAfterSave(std::string_view fileBytes, std::u16string_view report,
                                const TReportFileRules& rules);

}  // namespace palvetta
