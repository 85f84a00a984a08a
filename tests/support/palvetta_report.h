#pragma once
// What tests read in a bug report of palvetta.exe: a section, and the main thread's
// frames in its message loop, which the program names from its own symbol map (it ships
// without debug information).

#include <string>
#include <vector>

namespace palvetta {

// The part of a report from the text (a section's title) to the empty line that ends
// the section; empty when the report lacks the text.
std::string ReportSection(const std::string& report, const std::string& title);

// The message loop's functions that the main thread's section does not show as a frame
// of palvetta.exe in main_win.cpp with a line number; empty when it shows them all.
std::vector<std::string> MissingMainLoopFrames(const std::string& mainThreadSection);

}  // namespace palvetta
