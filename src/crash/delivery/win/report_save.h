#pragma once
// Saving a bug report into the bug-report file (the automatic save after an exception)
// or into a file of a given name.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

class ISWSettings;

// Saves the report under the rules of report_file.h and returns whether it was written.
// The file is replaced only once its new content is completely written, so a failure at
// any point leaves the old file as it was; concurrent saves of the program's processes
// take turns, and a file another program holds open is waited for briefly.
//
// fileName given: that file, and only that one (falling back on the bug-report file would
// store a report there twice). Otherwise, with autoSave, the automatic-save target, and
// without it the file the user picks in the save dialog (save_dialog.h; parent owns it;
// a cancel saves nothing); when that cannot be opened, the fallback of report_paths.h,
// and when that cannot be written either, the same file in the user's temporary folder.
// An empty report saves nothing. An automatic save of an exception's report marks the
// exception's report as saved (MailWasSaved), so that a send attaches the file as it is.
// tried, when given, gets each file the save tried to write, in order.
bool SaveReportToFile(std::u16string_view fileName, std::u16string_view report, HWND parent,
                      ISWSettings& settings, bool autoSave, std::vector<std::u16string>* tried = nullptr);

// The bug-report file of the settings (BugRepFile): a relative name lies in the
// executable's folder. Empty when the setting is.
std::u16string AutomaticSaveTarget(ISWSettings& settings);

// Where the automatic save goes when the target cannot be opened (report_paths.h).
std::u16string AutomaticSaveFallback(ISWSettings& settings);

// Where it goes when that fallback cannot be written either: laid out the same way in
// the user's temporary folder.
std::u16string TemporaryFolderFallback(ISWSettings& settings);

// Tells the user that the report could not be saved and where the save tried (a message
// over owner, which may be null; path_message.h). Nothing when it tried nowhere.
void ShowReportNotSaved(HWND owner, const std::vector<std::u16string>& tried);

// Tells the user where a save that could not write the file it tried first put the
// report (the last file tried), and which files it could not write. Nothing when the
// first file took it.
void ShowReportSavedElsewhere(HWND owner, const std::vector<std::u16string>& tried);

}  // namespace palvetta
