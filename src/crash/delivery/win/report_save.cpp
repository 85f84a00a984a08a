#include "crash/delivery/win/report_save.h"

#include <algorithm>

#include "base/hex_digits.h"
#include "base/win/kernel_handles.h"
#include "crash/delivery/report_file.h"
#include "crash/delivery/report_paths.h"
#include "crash/delivery/win/force_folders.h"
#include "crash/delivery/win/path_message.h"
#include "crash/delivery/win/save_dialog.h"
#include "crash/process/win/folders.h"
#include "crash/process/win/loader_lock.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/sw_settings.h"
#include "crash/settings/win/placeholder_facts.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

// A file another program holds open (a viewer, a virus scanner) is usually let go soon.
constexpr int kBusyRetries = 20;
constexpr DWORD kBusyRetryMs = 50;
// Saves of the program's processes wait this long for one another.
constexpr DWORD kTurnTimeoutMs = 10000;
constexpr DWORD kChunk = 1u << 20;

enum TSaveResult { srSaved, srCannotOpen, srWriteFailed };

bool IsBusyError(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// Saves into report files take turns across the program's processes: each reads the file
// and puts a new one in its place, so two at once would lose one report.
class TSaveTurn {
 public:
  TSaveTurn() : FMutex(CreateMutexW(nullptr, FALSE, L"StackwardReportFileTurn")) {
    if (!FMutex) return;
    const DWORD waited = WaitForSingleObject(FMutex.Get(), kTurnTimeoutMs);
    FOwned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  ~TSaveTurn() {
    if (FOwned) ReleaseMutex(FMutex.Get());
  }
  TSaveTurn(const TSaveTurn&) = delete;
  TSaveTurn& operator=(const TSaveTurn&) = delete;

 private:
  TScopedKernelHandle FMutex;
  bool FOwned = false;
};

// Opened for reading and writing and shared with nobody while the new content is made.
TScopedKernelHandle OpenExclusive(const std::u16string& path) {
  for (int attempt = 0;; ++attempt) {
    const HANDLE file = CreateFileW(WidePtr(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return TScopedKernelHandle(file);
    if (GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_LOCK_VIOLATION) return {};
    if (attempt == kBusyRetries) return {};
    Sleep(kBusyRetryMs);
  }
}

bool ReadAll(HANDLE file, std::string& bytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return false;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(kChunk, bytes.size() - done));
    if (!ReadFile(file, bytes.data() + done, wanted, &read, nullptr) || read == 0) return false;
    done += read;
  }
  return true;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(kChunk, bytes.size() - done));
    if (!WriteFile(file, bytes.data() + done, wanted, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return FlushFileBuffers(file) != FALSE;
}

std::u16string TemporaryBeside(const std::u16string& path) {
  const std::string pid = HexDigits(GetCurrentProcessId(), 0);
  return path + u".$" + std::u16string(pid.begin(), pid.end()) + u".tmp";
}

// Writes the bytes to a new file beside the target; empty when that fails.
std::u16string WriteTemporary(const std::u16string& target, std::string_view bytes) {
  const std::u16string temp = TemporaryBeside(target);
  TScopedKernelHandle file(
      CreateFileW(WidePtr(temp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  const bool written = WriteAll(file.Get(), bytes);
  file.Reset();
  if (written) return temp;
  DeleteFileW(WidePtr(temp));
  return {};
}

bool ReplaceWith(const std::u16string& target, const std::u16string& temp) {
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(WidePtr(temp), WidePtr(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    if (!IsBusyError(GetLastError()) || attempt == kBusyRetries) break;
    Sleep(kBusyRetryMs);
  }
  DeleteFileW(WidePtr(temp));
  return false;
}

TSaveResult SaveInto(const std::u16string& path, std::u16string_view report, const TReportFileRules& rules) {
  if (path.empty()) return srCannotOpen;
  ForceFolders(path);
  TSaveTurn turn;
  std::u16string temp;
  {
    TScopedKernelHandle file = OpenExclusive(path);
    if (!file) return srCannotOpen;
    std::string bytes;
    if (!ReadAll(file.Get(), bytes)) return srWriteFailed;
    // A folder that takes no new file cannot take the new content either.
    temp = WriteTemporary(path, ReportFileAfterSave(bytes, report, rules));
    if (temp.empty()) return srCannotOpen;
  }
  return ReplaceWith(path, temp) ? srSaved : srWriteFailed;
}

}  // namespace

std::u16string AutomaticSaveTarget(ISWSettings& settings) {
  const std::u16string name = settings.GetBugReportFile();
  return name.empty() ? name : ExpandToExeFolder(name);
}

std::u16string AutomaticSaveFallback(ISWSettings& settings) {
  IPlaceholderFacts& facts = WindowsPlaceholderFacts();
  const std::u16string name = settings.GetBugReportFile();
  if (name.empty() || name.find(u'\\') != std::u16string::npos) return {};
  return ReportFallbackPath(facts.SpecialFolder(pfUserAppData), facts.ModuleFileName(0), name);
}

std::u16string TemporaryFolderFallback(ISWSettings& settings) {
  const std::u16string name = settings.GetBugReportFile();
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return {};
  return ReportFallbackPath(std::u16string(folder, folder + length), WindowsPlaceholderFacts().ModuleFileName(0),
                            name);
}

bool SaveReportToFile(std::u16string_view fileName, std::u16string_view report, HWND parent,
                      ISWSettings& settings, bool autoSave, std::vector<std::u16string>* tried) {
  try {
    if (report.empty()) return false;
    const TReportFileRules rules = ReportFileRulesOf(settings);
    if (!fileName.empty()) return SaveInto(std::u16string(fileName), report, rules) == srSaved;
    const std::u16string target = autoSave ? AutomaticSaveTarget(settings) : AskReportFileName(parent, settings);
    if (target.empty() && !autoSave) return false;
    const auto saveInto = [&](const std::u16string& path) {
      if (path.empty()) return srCannotOpen;
      if (tried) tried->push_back(path);
      return SaveInto(path, report, rules);
    };
    TSaveResult saved = saveInto(target);
    // The shell folder's lookup may need the loader, which a crashed thread can hold.
    if (saved == srCannotOpen && !LoaderLockBusy(250)) saved = saveInto(AutomaticSaveFallback(settings));
    // The user's temporary folder is the last place a report may live in until it is read.
    if (saved != srSaved) saved = saveInto(TemporaryFolderFallback(settings));
    if (saved != srSaved) return false;
    if (autoSave) {
      if (auto* exception = dynamic_cast<TISWException*>(&settings)) exception->SetMailWasSaved(true);
    }
    return true;
  } catch (...) {
    // Out of memory: the reporter reports failure by its result, never by an exception.
    return false;
  }
}

void ShowReportNotSaved(HWND owner, const std::vector<std::u16string>& tried) {
  if (!tried.empty()) ShowPathMessage(owner, ReportNotSavedText(tried), pmError);
}

void ShowReportSavedElsewhere(HWND owner, const std::vector<std::u16string>& tried) {
  if (tried.size() > 1) ShowPathMessage(owner, ReportSavedElsewhereText(tried), pmWarning);
}

}  // namespace palvetta
