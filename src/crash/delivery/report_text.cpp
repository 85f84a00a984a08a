/*
 * Reads and edits the header of a report held as UTF-16 text. FindHeaderLine walks the CR LF lines
 * before the first empty line and stops at the first one whose label is followed, after optional
 * blanks, by a colon. ReportFieldValue reads the rest of that line, and InsertReportField adds a
 * line after it at the same colon column.
 */
#include "crash/delivery/report_text.h"

#include "base/text_edit.h"

namespace palvetta {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";
constexpr std::u16string_view kEmptyLine = u"\r\n\r\n";

// The position of the colon when the line is labelled name, else npos.
size_t LabelColon(std::u16string_view line, std::u16string_view name) {
  // An empty name never matches, so it cannot pick the first line of a header.
  if (name.empty() || !line.starts_with(name)) return std::u16string_view::npos;
  size_t at = name.size();
  while (at < line.size() && line[at] == u' ') ++at;
  return at < line.size() && line[at] == u':' ? at : std::u16string_view::npos;
}

struct THeaderLine {
  size_t Start = std::u16string_view::npos;
  size_t Colon = 0;  // relative to Start
  std::u16string_view Text;
};

THeaderLine FindHeaderLine(std::u16string_view report, std::u16string_view name) {
  // With no empty line, find yields npos and substr keeps the whole report as the header.
  const std::u16string_view header = report.substr(0, report.find(kEmptyLine));
  size_t start = 0;
  for (;;) {
    size_t end = header.find(kLineBreak, start);
    if (end == std::u16string_view::npos) end = header.size();
    const std::u16string_view line = header.substr(start, end - start);
    if (const size_t colon = LabelColon(line, name); colon != std::u16string_view::npos) {
      return {start, colon, line};
    }
    if (end == header.size()) return {};
    start = end + kLineBreak.size();
  }
}

}  // namespace

std::u16string ReportFieldValue(std::u16string_view report, std::u16string_view name) {
  const THeaderLine line = FindHeaderLine(report, name);
  if (line.Start == std::u16string_view::npos) return {};
  // The value starts right after the colon: "version   : 1.2" with Colon 10 gives " 1.2", which is
  // trimmed to "1.2".
  std::u16string value(line.Text.substr(line.Colon + 1));
  TrimInPlaceW(value);
  return value;
}

std::u16string ReportSectionText(std::u16string_view report, std::u16string_view name) {
  std::u16string title(kEmptyLine);
  title += name;
  title += u':';
  // The title must follow an empty line, so a header line with the same label is never taken for a
  // section.
  const size_t found = report.find(title);
  if (found == std::u16string_view::npos) return {};
  const std::u16string_view rest = report.substr(found + title.size());
  return std::u16string(rest.substr(0, rest.find(kEmptyLine)));
}

bool ReportFieldsEqual(std::u16string_view reportA, std::u16string_view reportB, std::u16string_view name) {
  return ReportFieldValue(reportA, name) == ReportFieldValue(reportB, name);
}

bool InsertReportField(std::u16string& report, std::u16string_view name, std::u16string_view afterName,
                       std::u16string_view value) {
  const THeaderLine line = FindHeaderLine(report, afterName);
  if (line.Start == std::u16string_view::npos) return false;
  const size_t lineEnd = report.find(kLineBreak, line.Start);
  // The afterName line needs a CR LF of its own; the last line of a report without an empty line
  // has none.
  if (lineEnd == std::u16string::npos) return false;
  std::u16string inserted(kLineBreak);
  inserted += name;
  // Pads the label with blanks up to the colon column of afterName's line. For Colon 10 and name
  // "crc", "\r\ncrc" (5 characters) grows to 12, so the new colon also lands at 10. A longer name
  // is not padded.
  if (inserted.size() < kLineBreak.size() + line.Colon) inserted.resize(kLineBreak.size() + line.Colon, u' ');
  inserted += u": ";
  inserted += value;
  report.insert(lineEnd, inserted);
  return true;
}

}  // namespace palvetta
