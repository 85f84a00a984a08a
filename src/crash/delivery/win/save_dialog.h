#pragma once
// The save dialog of a manual save of the report.

#include <windows.h>

#include <string>

namespace palvetta {

class ISWSettings;

// Asks the user where to save the report: the system's save dialog owned by parent,
// titled with SaveBtnTxt, for "*.txt" files, offering the file name of BugRepFile in that
// file's folder, or on the desktop when BugRepFile names no folder. Empty when the user
// cancels. While the loader lock is held the dialog cannot load, so the call only beeps
// and answers empty.
std::u16string AskReportFileName(HWND parent, ISWSettings& settings);

}  // namespace palvetta
