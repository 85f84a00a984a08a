/*
 * Finds, creates and deletes the per-process folder for a report's temporary files and offers
 * small system facts: shell folders, computer name, file-time seconds, code-page checks and
 * clipboard text. A folder's path is the temp base, which is the system temp folder or else the
 * application-data folder, plus a leaf built from the program's stem and the process id. Sends of
 * a report take holds on the folder under one SRW lock, and only an unheld folder is deleted,
 * whether on request or when the last hold goes. At start-up SweepReportTempFolders removes the
 * folders whose owning process has ended.
 */
#include "crash/process/win/folders.h"

#include <shlobj.h>

#include <cstring>

#include "base/path_text.h"
#include "base/win/srw_lock.h"
#include "crash/process/path_names.h"
#include "crash/process/temp_folder_names.h"
#include "crash/process/win/process_facts.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

// Adds or drops one trailing backslash so the result matches wanted; an empty path stays empty
// when wanted is false.
std::u16string WithTrailingBackslash(std::u16string path, bool wanted) {
  const bool has = !path.empty() && path.back() == u'\\';
  if (wanted && !has) path += u'\\';
  if (!wanted && has) path.pop_back();
  return path;
}

bool EnsureFolder(const std::u16string& folder) {
  // An existing folder counts as success, so calling this again on the same folder is harmless.
  return CreateDirectoryW(WidePtr(folder), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// The folder that holds the reports' temporary folders, without trailing backslash.
std::u16string ReportTempBase() {
  // GetTempPathW returns a path ending in a backslash; it is trimmed before CreateDirectoryW and
  // again for the result.
  wchar_t temp[MAX_PATH + 1] = {};
  std::u16string base;
  if (GetTempPathW(MAX_PATH + 1, temp) != 0) base = FromWide(temp);
  if (base.empty() || !EnsureFolder(WithTrailingBackslash(base, false))) {
    // Fallback when the temp path is empty or cannot be made; SpecialFolderPath itself falls back
    // to the executable's folder.
    base = SpecialFolderPath(CSIDL_APPDATA, true);
    if (base.empty() || !EnsureFolder(WithTrailingBackslash(base, false))) return {};
  }
  return WithTrailingBackslash(base, false);
}

std::u16string ProgramStem() { return PathWithoutExt(PathFileName(ModuleFileName())); }

std::u16string ReportTempFolderName() {
  const std::u16string base = ReportTempBase();
  if (base.empty()) return {};
  // The leaf format lives in ReportTempFolderLeaf; SweepReportTempFolders must match the same stem
  // when it searches for leftovers.
  return base + u'\\' + ReportTempFolderLeaf(ProgramStem(), GetCurrentProcessId());
}

void DeleteFolderWithFiles(const std::u16string& folder) {
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW(WidePtr(folder + u"\\*"), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      // Only files directly inside are deleted; a subfolder stays, and then RemoveDirectoryW fails
      // because the folder is not empty.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(WidePtr(folder + u'\\' + FromWide(found.cFileName)));
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  RemoveDirectoryW(WidePtr(folder));
}

bool ProcessHasEnded(uint32_t processId) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  // Only ERROR_INVALID_PARAMETER means the id names no process; any other failure, such as access
  // denied, counts as still running, so that process's folder is kept.
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  // A zero timeout only tests the handle: a process handle is signalled once the process has
  // ended.
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

// The sends that hold the folder; the lock also keeps a hold from coming while the folder
// is being deleted.
SRWLOCK gTempFolderLock = SRWLOCK_INIT;
LONG gTempFolderHolds = 0;  // under gTempFolderLock

// Called with gTempFolderLock held.
void DeleteUnheldTempFolder() noexcept {
  // A send still reads the files, so the folder stays and the last release deletes it.
  if (gTempFolderHolds > 0) return;
  try {
    const std::u16string folder = ReportTempFolderName();
    if (!folder.empty()) DeleteFolderWithFiles(folder);
  } catch (...) {
    // Out of memory: the next start's sweep takes the folder.
  }
}

}  // namespace

// Resolves the path against the running executable's path.
std::u16string ExpandToExeFolder(std::u16string_view path) { return ExpandToExeFolder(path, ModuleFileName()); }

std::u16string GetReportTempFolder() {
  const std::u16string folder = ReportTempFolderName();
  // Creates the folder on each call; a failure to create it returns empty, just as a missing base
  // does.
  if (folder.empty() || !EnsureFolder(folder)) return {};
  return folder + u'\\';
}

void DeleteReportTempFolder() {
  // Taking the lock exclusively keeps a hold from starting while the folder is being deleted.
  TExclusiveLock lock(gTempFolderLock);
  DeleteUnheldTempFolder();
}

void HoldReportTempFolder() noexcept {
  TExclusiveLock lock(gTempFolderLock);
  // Holds nest: each one needs a matching ReleaseReportTempFolder, and only the count's fall to
  // zero deletes.
  ++gTempFolderHolds;
}

void ReleaseReportTempFolder() noexcept {
  TExclusiveLock lock(gTempFolderLock);
  // The last send is over, however it ended: its files are no longer read. A send that
  // outlives the exception (the user went on, or closed the program, which waits for it)
  // would otherwise leave them behind.
  if (--gTempFolderHolds == 0) DeleteUnheldTempFolder();
}

// Each folder of this program's stem whose owner id parses and whose process has ended is deleted,
// along with the files directly in it; this process's own folder stays because its process is
// running.
void SweepReportTempFolders() {
  const std::u16string base = ReportTempBase();
  if (base.empty()) return;
  const std::u16string stem = ProgramStem();
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileW(WidePtr(base + u'\\' + stem + u".Stackward$*"), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::u16string leaf = FromWide(found.cFileName);
    const auto owner = ReportTempFolderOwner(leaf, stem);
    // The leaf must be a folder and ReportTempFolderOwner must read an owner id from it; a name
    // that merely matches the pattern is left alone.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && owner && ProcessHasEnded(*owner)) {
      DeleteFolderWithFiles(base + u'\\' + leaf);
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
}

std::u16string SpecialFolderPath(int csidl, bool trailingBackslash) {
  std::u16string path;
  PIDLIST_ABSOLUTE list = nullptr;
  // The item list is allocated by the shell and freed with CoTaskMemFree whether or not a path
  // came from it.
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) && list) {
    wchar_t buffer[MAX_PATH] = {};
    if (SHGetPathFromIDListW(list, buffer)) path = FromWide(buffer);
    CoTaskMemFree(list);
  }
  // The executable's folder serves when the shell has no path for this CSIDL.
  if (path.empty()) path = PathFolder(ModuleFileName());
  return WithTrailingBackslash(path, trailingBackslash);
}

std::u16string GetComputerNameStr() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  return GetComputerNameW(name, &length) ? FromWide(name) : std::u16string();
}

int64_t SecondsNow() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return SecondsOf(now);
}

int64_t SecondsOf(const FILETIME& time) {
  const uint64_t ticks = (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  // FILETIME counts 100-nanosecond ticks, so 10,000,000 ticks make one second; for example
  // 25,000,000 ticks give 2 seconds, and any remainder is dropped.
  return static_cast<int64_t>(ticks / 10'000'000);
}

bool NeedsUnicode(std::u16string_view text) {
  if (text.empty()) return false;
  BOOL lossy = FALSE;
  // Only the size is queried, with no output buffer; WC_NO_BEST_FIT_CHARS makes a character that
  // would be replaced by a look-alike also count as lost.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<const wchar_t*>(text.data()),
                      static_cast<int>(text.size()), nullptr, 0, nullptr, &lossy);
  return lossy != FALSE;
}

void PutTextOnClipboard(std::u16string_view text) {
  if (!OpenClipboard(nullptr)) return;
  // The clipboard is emptied first; if the second OpenClipboard fails, the clipboard is left empty
  // and the block is freed.
  EmptyClipboard();
  CloseClipboard();
  // One extra char16_t holds the terminator that CF_UNICODETEXT needs; empty text gives a block
  // with only the terminator.
  const size_t bytes = (text.size() + 1) * sizeof(char16_t);
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes);
  if (!block) return;
  if (void* target = GlobalLock(block)) {
    std::memcpy(target, text.data(), text.size() * sizeof(char16_t));
    static_cast<char16_t*>(target)[text.size()] = u'\0';
    GlobalUnlock(block);
  }
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return;
  }
  if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);  // the clipboard owns it when set
  CloseClipboard();
}

}  // namespace palvetta
