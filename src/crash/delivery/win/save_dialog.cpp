/*
 * Builds the save dialog's request from the settings. The initial folder is BugRepFile's own
 * folder when it names one, and the desktop otherwise. The initial name is BugRepFile's file part,
 * placed in a MAX_PATH buffer that the dialog overwrites with the chosen path.
 */
#include "crash/delivery/win/save_dialog.h"

#include <commdlg.h>

#include "crash/process/win/folders.h"
#include "crash/process/win/loader_lock.h"
#include "crash/settings/sw_settings.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

constexpr int kDesktopFolder = 0x0010;  // CSIDL_DESKTOPDIRECTORY
constexpr size_t kNameChars = MAX_PATH;

std::u16string FileNamePart(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string FolderPart(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

}  // namespace

std::u16string AskReportFileName(HWND parent, ISWSettings& settings) {
  if (LoaderLockBusy(250)) {
    MessageBeep(0);
    return {};
  }
  const std::u16string bugRepFile = settings.GetBugReportFile();
  const std::u16string title = settings.GetSaveBtnCaption();
  // A backslash means BugRepFile names a folder. It is expanded against the executable's folder
  // first, so a relative folder is resolved there.
  const std::u16string folder = bugRepFile.find(u'\\') != std::u16string::npos
                                    ? FolderPart(ExpandToExeFolder(bugRepFile))
                                    : SpecialFolderPath(kDesktopFolder, false);
  // Cut to 259 characters so a terminator fits. The resize then pads the buffer with nulls up to
  // the full MAX_PATH the dialog is told about.
  std::u16string name = FileNamePart(bugRepFile).substr(0, kNameChars - 1);
  name.resize(kNameChars, u'\0');

  OPENFILENAMEW request{};
  request.lStructSize = sizeof(request);
  request.hwndOwner = parent;
  // Display text and pattern come in pairs. The literal's own terminator supplies the second null
  // that ends the list.
  request.lpstrFilter = L"*.txt\0*.txt\0";
  request.nFilterIndex = 1;
  request.lpstrFile = reinterpret_cast<wchar_t*>(name.data());
  request.nMaxFile = static_cast<DWORD>(kNameChars);
  request.lpstrInitialDir = folder.empty() ? nullptr : WidePtr(folder);
  request.lpstrTitle = WidePtr(title);
  request.lpstrDefExt = L"txt";
  request.Flags = OFN_NOREADONLYRETURN | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&request)) return {};
  // The dialog writes a null-terminated path. For example, "C:\r.txt" followed by nulls is trimmed
  // to its 8 characters.
  name.resize(name.find(u'\0'));
  return name;
}

}  // namespace palvetta
