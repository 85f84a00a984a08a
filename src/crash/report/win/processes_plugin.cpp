// The processes plug-in: the system's list of processes, each with its full file name
// and, where it lets itself be opened, its priority and GUI object counts.

#include <windows.h>

#include <vector>

#include "base/win/kernel_handles.h"
#include "crash/process/process_records.h"
#include "crash/process/win/loader_lock.h"
#include "crash/process/win/process_facts.h"
#include "crash/report/process_table.h"
#include "crash/report/win/program_plugins.h"
#include "system/win/system_info.h"

namespace palvetta {

namespace {

constexpr DWORD kLongPathChars = 32768;
constexpr DWORD kLoaderWaitMs = 250;

using TGetModuleFileNameEx = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);

// psapi's full-name lookup, loaded from the system folder for one listing.
class TProcessNames {
 public:
  TProcessNames() {
    // A crash may hold the loader: then the image names stay rather than the report hung.
    if (!LoaderLockBusy(kLoaderWaitMs)) FLibrary = LoadLibraryExW(L"psapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (FLibrary) {
      FLookup = reinterpret_cast<TGetModuleFileNameEx>(
          reinterpret_cast<void*>(GetProcAddress(FLibrary, "GetModuleFileNameExW")));
    }
    wchar_t folder[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length > 0 && length <= MAX_PATH) FSystemFolder = FromWide(folder);
  }
  ~TProcessNames() {
    if (FLibrary) FreeLibrary(FLibrary);
  }
  TProcessNames(const TProcessNames&) = delete;
  TProcessNames& operator=(const TProcessNames&) = delete;

  // The process's full file name; empty when it cannot be had.
  std::u16string FullName(DWORD processId) const {
    if (!FLookup) return {};
    const TScopedKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) return {};
    std::u16string name(kLongPathChars, u'\0');
    const DWORD length = FLookup(process.Get(), nullptr, reinterpret_cast<wchar_t*>(name.data()), kLongPathChars);
    if (length == 0 || length >= kLongPathChars) return {};
    name.resize(length);
    return PlainProcessPath(name, FSystemFolder);
  }

 private:
  HMODULE FLibrary = nullptr;
  TGetModuleFileNameEx FLookup = nullptr;
  std::u16string FSystemFolder;
};

void ReadProcessCounts(TProcessRow& row) {
  const TScopedKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, row.ProcessId));
  if (!process) return;
  row.PriorityClass = static_cast<int32_t>(GetPriorityClass(process.Get()));
  row.GdiObjects = GetGuiResources(process.Get(), GR_GDIOBJECTS);
  row.UserObjects = GetGuiResources(process.Get(), GR_USEROBJECTS);
}

}  // namespace

std::u16string ProcessesPluginText() {
  const TSystemProcessList list = QuerySystemProcessList();
  const std::vector<TProcessRecord> records = ProcessRecordsOf(list.Records.get(), list.Size);
  const TProcessNames names;
  std::vector<TProcessRow> rows;
  rows.reserve(records.size());
  for (const TProcessRecord& record : records) {
    TProcessRow row = ProcessRowOf(record);
    if (const std::u16string fullName = names.FullName(row.ProcessId); !fullName.empty()) row.Path = fullName;
    ReadProcessCounts(row);
    rows.push_back(std::move(row));
  }
  return ProcessTableText(rows);
}

}  // namespace palvetta
