#include "crash/delivery/win/force_folders.h"

#include <windows.h>

#include <string>

#include "system/win/system_info.h"

namespace palvetta {
namespace {

bool FolderExists(std::u16string folder) {
  // "C:" alone names the drive's current folder, "" the current drive: ask for the root.
  if (folder.empty() || folder.back() == u':') folder += u'\\';
  const DWORD attributes = GetFileAttributesW(WidePtr(folder));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool ForceFolders(std::u16string_view path) {
  const size_t slash = path.rfind(u'\\');
  if (slash == std::u16string_view::npos) return false;
  const std::u16string folder(path.substr(0, slash));
  if (FolderExists(folder)) return true;
  ForceFolders(folder);
  return CreateDirectoryW(WidePtr(folder), nullptr) || FolderExists(folder);
}

}  // namespace palvetta
