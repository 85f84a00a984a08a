#pragma once
// Reading and changing the header lines and sections of a bug report's text. A report is
// a header of lines "name<blanks>: value" whose colons line up, then sections, each after
// an empty line and titled "title:". Lines end with CR LF.

#include <string>
#include <string_view>

namespace palvetta {

// The value of the header line of that name (case-sensitive), trimmed of the characters
// #0..#32; empty when the header has no such line. Only the header counts (the text
// before the first empty line), and only a whole label: "version" does not find a line
// "version info", nor a line of a section.
std::u16string ReportFieldValue(std::u16string_view report, std::u16string_view name);

// The text behind "title:" of the section of that title, up to the next empty line or
// the end; empty when there is no such section.
std::u16string ReportSectionText(std::u16string_view report, std::u16string_view name);

// Whether both reports have the same value for that header line (both missing counts as
// equal).
bool ReportFieldsEqual(std::u16string_view reportA, std::u16string_view reportB, std::u16string_view name);

// Inserts the header line name: value right behind the line afterName, its label padded
// to the width of that line's label so that the colons stay in line. False, and nothing
// changed, when that line, its line end or its colon is missing.
bool InsertReportField(std::u16string& report, std::u16string_view name, std::u16string_view afterName,
                       std::u16string_view value);

}  // namespace palvetta
