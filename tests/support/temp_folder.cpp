/*
 * Makes a uniquely named folder under the temp path for one test and removes it, with its
 * contents, on destruction. The swap class points TMP elsewhere, then restores it or clears it.
 */
#include "support/temp_folder.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace palvetta::e2e {

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
  // Process id, tick count and this counter together keep apart folders made in one process within
  // the same tick.
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH];
  const DWORD length = GetTempPathW(MAX_PATH, temp);
  // A length of MAX_PATH or more means the path did not fit the buffer.
  if (length == 0 || length >= MAX_PATH) throw std::runtime_error("no temp folder");
  FPath = fs::path(temp) / (L"palvetta-e2e-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter++));
  fs::create_directories(FPath);
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  fs::remove_all(FPath, ignored);
}

fs::path TTempFolder::Folder(const std::wstring& name) const {
  fs::create_directories(FPath / name);
  return FPath / name;
}

TTemporaryFolderSwap::TTemporaryFolderSwap(const std::filesystem::path& folder) {
  wchar_t old[MAX_PATH] = {};
  FHadOld = GetEnvironmentVariableW(L"TMP", old, MAX_PATH) > 0;
  FOld = old;
  SetEnvironmentVariableW(L"TMP", folder.c_str());
}

// nullptr deletes TMP when it had no value before.
TTemporaryFolderSwap::~TTemporaryFolderSwap() { SetEnvironmentVariableW(L"TMP", FHadOld ? FOld.c_str() : nullptr); }

}  // namespace palvetta::e2e
