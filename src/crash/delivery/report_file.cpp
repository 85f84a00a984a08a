/*
 * Computes the bug-report file's new bytes from its old bytes and the new report; the caller reads
 * and writes the file. When appending, the duplicate search may remove the stored repeat and add a
 * count line to the new report, then the size trimming drops old reports, and finally the new
 * report and an empty line are appended.
 */
#include "crash/delivery/report_file.h"

#include <charconv>

#include "base/utf.h"
#include "crash/delivery/report_text.h"
#include "crash/settings/sw_settings.h"

namespace palvetta {
namespace {

// A stored report begins with a "date/time" line; each one after the first is preceded by the line
// break that ends the previous report's empty line.
constexpr std::string_view kReportStart = "\r\ndate/time";
constexpr std::string_view kFirstLine = "date/time";
constexpr std::string_view kReportEnd = "\r\n\r\n";
constexpr size_t kCrcLength = 31;
constexpr std::u16string_view kCrcField = u"callstack crc";

// The prefix of the new report's checksums that marks a repeat; empty when no duplicate
// search applies.
std::u16string DuplicateKey(std::u16string_view report, size_t fileSize, const TReportFileRules& rules) {
  // An empty file holds nothing to compare against.
  if (fileSize == 0) return {};
  std::u16string crc = ReportFieldValue(report, kCrcField);
  // Only a full 31-character checksum takes part; a shorter or longer one skips the search.
  if (crc.size() != kCrcLength) return {};
  const bool freeze = ReportFieldValue(report, u"exception class").empty();
  if (!(freeze ? rules.NoDupFreezes : rules.NoDupExcepts)) return {};
  switch (freeze ? rules.DupFreezeDef : rules.DupExceptDef) {
    // The exception-address definition compares the first 9 characters, the crash-stack definition
    // the first 20.
    case ddExceptAddrIdentical: crc.resize(9); break;
    case ddCrashStackIdentical: crc.resize(20); break;
    default: break;  // all three checksums
  }
  return crc;
}

bool SameCrash(std::u16string_view older, std::u16string_view report, std::u16string_view crc) {
  if (!ReportFieldValue(older, kCrcField).starts_with(crc)) return false;
  for (const std::u16string_view name : {u"executable", u"current module", u"exception class", u"version"}) {
    if (!ReportFieldsEqual(older, report, name)) return false;
  }
  // With a version on the older report, agreeing versions suffice; otherwise both dates must agree
  // as well.
  if (!ReportFieldValue(older, u"version").empty()) return true;
  return ReportFieldsEqual(older, report, u"exec. date/time") && ReportFieldsEqual(older, report, u"module date/time");
}

uint64_t StoredCount(std::u16string_view older) {
  const std::string text = Utf16ToUtf8(ReportFieldValue(older, u"count"));
  uint64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // A missing, non-numeric, partly numeric or zero count counts as 1, so the first repeat of a
  // report writes "2".
  if (error != std::errc() || end != text.data() + text.size() || count == 0) return 1;
  return count;
}

// Takes the newest stored repeat of the report out of data and counts it in the report.
// Each stored report is looked at once, however often it holds the key.
void CountRepeat(std::string& data, std::u16string& report, std::u16string_view crc) {
  // ": " finds the checksum as a field's value; rfind from the end meets the newest report first.
  const std::string key = ": " + Utf16ToUtf8(crc);
  size_t searchFrom = std::string::npos;
  for (;;) {
    const size_t hit = data.rfind(key, searchFrom);
    if (hit == std::string::npos) return;
    size_t start = data.rfind(kReportStart, hit);
    if (start != std::string::npos) {
      // Skips the line break so the report starts at its "date/time".
      start += 2;
    } else if (data.starts_with(kFirstLine)) {
      start = 0;
    } else {
      // The hit lies before the first report header.
      return;  // no report starts before this hit, nor before any earlier one
    }
    size_t end = data.find(kReportStart, hit);
    // The end is the next report's "date/time", so the erase takes the report together with its
    // ending empty line.
    end = end == std::string::npos ? data.size() : end + 2;
    const std::u16string older = Utf8ToUtf16(std::string_view(data).substr(start, end - start));
    if (SameCrash(older, report, crc)) {
      const uint64_t count = StoredCount(older);
      // The count stops at UINT64_MAX instead of wrapping to 0.
      const std::string next = std::to_string(count == UINT64_MAX ? count : count + 1);
      InsertReportField(report, u"count", kCrcField, std::u16string(next.begin(), next.end()));
      data.erase(start, end - start);
      return;
    }
    if (start == 0) return;
    // The next search ends before this report's start, so a report that holds the key several
    // times is not examined again.
    searchFrom = start - 1;
  }
}

// Removes the oldest reports until less than three quarters of the limit are left.
void KeepBelowLimit(std::string& data, uint32_t limit) {
  // A limit of 100000 keeps less than 75000 bytes.
  const size_t keep = limit - limit / 4;
  size_t newest = std::string::npos;
  // Starting at 1 skips a report at offset 0. The boundaries are walked oldest first, and the
  // first one whose rest of the file is below keep is where the cut goes; with none, everything
  // before the newest boundary goes, and a file without boundaries stays as it is.
  for (size_t hit = data.find(kReportStart, 1); hit != std::string::npos; hit = data.find(kReportStart, hit + 1)) {
    if (data.size() - hit < keep) {
      data.erase(0, hit + 2);
      return;
    }
    newest = hit;
  }
  if (newest != std::string::npos) data.erase(0, newest + 2);
}

}  // namespace

TReportFileRules ReportFileRulesOf(ISWSettings& settings) {
  TReportFileRules rules;
  rules.AppendBugReps = settings.GetAppendBugReports();
  rules.NoDupExcepts = settings.GetNoDupExcepts();
  rules.NoDupFreezes = settings.GetNoDupFreezes();
  rules.DupExceptDef = settings.GetDupExceptDef();
  rules.DupFreezeDef = settings.GetDupFreezeDef();
  rules.BugRepFileSize = settings.GetBugReportFileSize();
  return rules;
}

std::string ReportFileAfterSave(std::string_view fileBytes, std::u16string_view report,
                                const TReportFileRules& rules) {
  std::u16string newReport(report);
  std::string data;
  // Without appending, data stays empty and the file ends up holding the new report alone.
  if (rules.AppendBugReps) {
    data = fileBytes;
    if (const std::u16string crc = DuplicateKey(newReport, fileBytes.size(), rules); !crc.empty()) {
      CountRepeat(data, newReport, crc);
    }
    // The limit is compared with the size the file had before a repeat was taken out.
    if (rules.BugRepFileSize != 0 && rules.BugRepFileSize < fileBytes.size()) {
      KeepBelowLimit(data, rules.BugRepFileSize);
    }
    if (!data.empty() && !data.ends_with("\r\n")) data += "\r\n";
  }
  data += Utf16ToUtf8(newReport);
  data += kReportEnd;
  return data;
}

}  // namespace palvetta
