#pragma once
// Bug reports as the report text lays them out: header lines whose colons line up, then
// sections after an empty line.

#include <string>
#include <utility>
#include <vector>

namespace palvetta {

using TReportLines = std::vector<std::pair<std::u16string, std::u16string>>;

// The header of the lines, each label padded to the longest one plus a blank, then each
// section ("title", "content").
inline std::u16string ReportText(const TReportLines& header, const TReportLines& sections = {}) {
  size_t width = 0;
  for (const auto& [name, value] : header) width = std::max(width, name.size());
  std::u16string text;
  for (const auto& [name, value] : header) {
    if (!text.empty()) text += u"\r\n";
    text += name + std::u16string(width + 1 - name.size(), u' ') + u": " + value;
  }
  for (const auto& [title, content] : sections) text += u"\r\n\r\n" + title + u":\r\n" + content;
  return text;
}

// A crash of palvetta.exe: the checksums, version and date as given.
inline std::u16string CrashReport(const std::u16string& crc, const std::u16string& version = u"1.0.0.0",
                                  const std::u16string& execDate = u"2026-01-02 03:04",
                                  const std::u16string& exceptClass = u"EAccessViolation") {
  TReportLines header = {{u"date/time", u"2026-12-11, 10:11:12, 13ms"},
                         {u"computer name", u"BUILDBOX"},
                         {u"executable", u"palvetta.exe"},
                         {u"exec. date/time", execDate}};
  if (!version.empty()) header.push_back({u"version", version});
  header.push_back({u"callstack crc", crc});
  header.push_back({u"exception number", u"1"});
  if (!exceptClass.empty()) header.push_back({u"exception class", exceptClass});
  return ReportText(header, {{u"main thread ($1a4)", u"0000000140001000 palvetta.exe main.cpp 12 Crash"}});
}

}  // namespace palvetta
