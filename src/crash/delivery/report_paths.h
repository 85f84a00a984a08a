#pragma once
// Where the bug-report file goes when it cannot be written beside the program, and what
// the user is told when it could be written nowhere.

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

// The fallback for a report file named without a folder: the user's application-data
// folder, a folder named like the executable without its extension, and the file name;
// every ":" behind the drive letter's becomes ".", since the name may come from settings
// text whose placeholders (a time, say) bring colons in. Empty when the name has a
// folder of its own (a backslash), or either folder is unknown.
std::u16string ReportFallbackPath(std::u16string_view userAppData, std::u16string_view executablePath,
                                  std::u16string_view bugRepFile);

// The message for a report that could not be saved: the places tried, one a line.
std::u16string ReportNotSavedText(const std::vector<std::u16string>& tried);

// The message for a report saved elsewhere than in the file first tried: the files that
// could not be written, one a line, and the last, where it went.
std::u16string ReportSavedElsewhereText(const std::vector<std::u16string>& tried);

}  // namespace palvetta
