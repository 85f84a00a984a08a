/*
 * Reads a recorded report file whole and splits it on CRLF into lines, then walks them once using
 * three flags. Lines before the first empty line become header items, split at the first colon.
 * The line after each empty line names a new section. Later lines are joined with CRLF into that
 * section's content.
 */
#include "recorded_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace palvetta {

namespace {

// Widens each byte to one UTF-16 unit, so only ASCII text converts faithfully.
std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // Empty or all-blank text gives an empty string; otherwise the span from the first to the last
  // non-blank is kept, e.g. " ab " gives "ab".
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // The text after the last CRLF is always pushed, so a file ending in CRLF yields a final empty
  // line, which only sets the section-start flag.
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

const TReportItem& TRecordedReport::Section(std::u16string_view name) const {
  for (const TReportItem& section : Sections) {
    if (section.Name == name) return section;
  }
  ADD_FAILURE() << "the report has no such section";
  // A static empty item keeps the returned reference valid after the failure is recorded.
  static const TReportItem none;
  return none;
}

TRecordedReport ReadRecordedReport(const std::string& fileName) {
  // Binary mode keeps each CR so that Lines can split on CRLF.
  std::ifstream in(std::string(PALVETTA_RECORDED_REPORTS) + "/" + fileName, std::ios::binary);
  EXPECT_TRUE(in) << fileName;
  std::ostringstream text;
  text << in.rdbuf();
  TRecordedReport report;
  bool inHeader = true;
  bool sectionStarts = false;
  bool firstLine = false;
  for (const std::string& line : Lines(text.str())) {
    if (line.empty()) {
      inHeader = false;
      sectionStarts = true;
    } else if (inHeader) {
      const size_t colon = line.find(':');
      // The key is trimmed of blanks and the value skips the colon and the one character after it,
      // so "a : b" gives {"a", "b"}.
      report.Header.push_back({Ascii(Trimmed(line.substr(0, colon))), Ascii(line.substr(colon + 2))});
    } else if (sectionStarts) {
      // A thread's section is named with its ":"; the report adds one to the others.
      const bool thread = line.find('$') != std::string::npos;
      report.Sections.push_back({Ascii(thread ? line : line.substr(0, line.size() - 1)), {}});
      sectionStarts = false;
      firstLine = true;
    } else {
      std::u16string& content = report.Sections.back().Content;
      // A section's first content line gets no leading separator.
      if (!firstLine) content += u"\r\n";
      // A line of "." stands for an empty line of the section's text.
      content += line == "." ? u"" : Ascii(line);
      firstLine = false;
    }
  }
  return report;
}

}  // namespace palvetta
