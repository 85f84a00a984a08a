/*
 * Gathers the header's machine and process facts from Win32 calls and the registry, turning each
 * into UTF-16 text that is empty on failure. Libraries that may not be loaded yet (wtsapi32,
 * version) are touched only after LoaderLockBusy reports the loader free. wtsapi32 is loaded from
 * the system folder for one query and freed right after. Registry strings go through RegistryText,
 * whose fixed buffer makes an overlong value read as empty.
 */
#include "crash/report/win/machine_facts.h"

#include <cstdio>
#include <cwctype>

#include "base/number_text.h"
#include "base/win/locale_decimal.h"
#include "crash/process/win/loader_lock.h"
#include "crash/process/win/process_facts.h"
#include "crash/report/header_values.h"
#include "system/win/system_info.h"

namespace palvetta {

namespace {

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

std::u16string RegistryText(HKEY root, const wchar_t* key, const wchar_t* value) {
  wchar_t buffer[512];
  // RegGetValueW takes the size in bytes; a value longer than 512 characters fails with
  // ERROR_MORE_DATA and yields empty text.
  DWORD size = sizeof buffer;
  if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return {};
  return FromWide(buffer);
}

std::u16string DriveFreeText(const std::u16string& path) {
  // Accepts only drive-letter paths: a UNC path or a name without "X:" gives empty text. For
  // example, "C:\Windows" queries the root "C:\".
  if (path.size() < 2 || path[0] == u'\\' || path[1] != u':') return {};
  const wchar_t root[] = {static_cast<wchar_t>(path[0]), L':', L'\\', 0};
  ULARGE_INTEGER freeBytes{};
  if (!GetDiskFreeSpaceExW(root, nullptr, nullptr, &freeBytes)) return {};
  // The letter is upper-cased for display, so "c:\app" shows as "(C:) ".
  const char16_t letter = static_cast<char16_t>(towupper(path[0]));
  return std::u16string(u"(") + letter + u":) " +
         SizeToText(static_cast<int64_t>(freeBytes.QuadPart), LocaleDecimalSeparator());
}

}  // namespace

std::u16string RemoteClientName() {
  DWORD session = 0;
  DWORD glassSession = 0;
  DWORD size = sizeof glassSession;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return {};
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"System\\CurrentControlSet\\Control\\Terminal Server", L"GlassSessionID",
                   RRF_RT_REG_DWORD, nullptr, &glassSession, &size) != ERROR_SUCCESS) {
    // A missing value is treated as session 0.
    glassSession = 0;
  }
  // The session counts as local only when the metric reports no remote session and the process
  // runs in the GlassSessionID session; otherwise the client name is queried.
  if (!GetSystemMetrics(SM_REMOTESESSION) && session == glassSession) return {};
  // Loaded only for a remote session, and never while the loader is held by the crash.
  if (LoaderLockBusy(250)) return {};
  const HMODULE wts = LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!wts) return {};
  using TQuery = BOOL(WINAPI*)(HANDLE, DWORD, int, LPWSTR*, DWORD*);
  using TFree = void(WINAPI*)(PVOID);
  const auto query = reinterpret_cast<TQuery>(reinterpret_cast<void*>(GetProcAddress(wts, "WTSQuerySessionInformationW")));
  const auto release = reinterpret_cast<TFree>(reinterpret_cast<void*>(GetProcAddress(wts, "WTSFreeMemory")));
  std::u16string name;
  wchar_t* buffer = nullptr;
  DWORD bytes = 0;
  constexpr int kClientName = 10;
  // The query's buffer is returned through WTSFreeMemory before the library is freed at the end.
  if (query && release && query(nullptr, static_cast<DWORD>(-1), kClientName, &buffer, &bytes) && buffer) {
    name = FromWide(buffer);  // cut at its first zero
    release(buffer);
  }
  FreeLibrary(wts);
  return name;
}

std::u16string UserNameText() {
  wchar_t name[257];
  DWORD size = 257;
  if (!GetUserNameW(name, &size)) return {};
  std::u16string text = FromWide(name);
  SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  // Builds the BUILTIN\Administrators SID. CheckTokenMembership with a null token checks the
  // calling thread's token, so a group present only as deny-only does not count.
  if (AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                               0, &administrators)) {
    BOOL member = FALSE;
    if (CheckTokenMembership(nullptr, administrators, &member) && member) text += u"  <admin>";
    FreeSid(administrators);
  }
  return text;
}

std::u16string RegisteredOwnerText() {
  const wchar_t* key = L"Software\\Microsoft\\Windows NT\\CurrentVersion";
  std::u16string owner = RegistryText(HKEY_LOCAL_MACHINE, key, L"RegisteredOwner");
  const std::u16string organization = RegistryText(HKEY_LOCAL_MACHINE, key, L"RegisteredOrganization");
  if (!organization.empty()) owner += u" / " + organization;
  return owner;
}

std::u16string SystemLanguageText() {
  wchar_t language[128];
  if (!GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGLISHLANGUAGENAME, language, 128)) return {};
  return FromWide(language);
}

int ProcessorCount() {
  return ProcessorCountOfKeys(
      [](int number, const void*) {
        const std::wstring key = L"hardware\\description\\system\\centralProcessor\\" + std::to_wstring(number);
        return !RegistryText(HKEY_LOCAL_MACHINE, key.c_str(), L"ProcessorNameString").empty();
      },
      nullptr);
}

std::u16string ProcessorName() {
  return RegistryText(HKEY_LOCAL_MACHINE, L"hardware\\description\\system\\centralProcessor\\0",
                      L"ProcessorNameString");
}

std::u16string PhysicalMemoryLine() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return {};
  return PhysicalMemoryText(status.ullAvailPhys, status.ullTotalPhys);
}

std::u16string FreeDiskSpaceText() {
  wchar_t windows[MAX_PATH];
  // A failed GetWindowsDirectoryW leaves the folder empty, and then only the executable's drive is
  // reported.
  const std::u16string windowsFolder = GetWindowsDirectoryW(windows, MAX_PATH) ? FromWide(windows) : u"";
  const std::u16string executable = ModuleFileName(nullptr);
  std::u16string text = DriveFreeText(windowsFolder);
  // The second drive is added only when the first letters differ ignoring case. For example,
  // "C:\Windows" with "d:\app\x.exe" gives "(C:) … (D:) …".
  if (!executable.empty() && (windowsFolder.empty() || towupper(executable[0]) != towupper(windowsFolder[0]))) {
    const std::u16string second = DriveFreeText(executable);
    if (!second.empty()) text += (text.empty() ? u"" : u" ") + second;
  }
  return text;
}

std::u16string DisplayModeText() {
  HDC screen = GetDC(nullptr);
  if (!screen) return {};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%dx%d, %d bit", GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
                GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES));
  ReleaseDC(nullptr, screen);
  return Ascii(buffer);
}

void AddressSpaceSizes(uint64_t& allocated, uint64_t& largestFree) {
  allocated = 0;
  largestFree = 0;
  MEMORY_BASIC_INFORMATION region{};
  // Walks the regions upward from address 0 until VirtualQuery fails past the top of the user
  // address space.
  for (uintptr_t address = 0; VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof region) == sizeof region;) {
    // Image-backed memory is left out, so mapped modules do not add to the allocated total.
    if (region.State == MEM_COMMIT && region.Type != MEM_IMAGE) allocated += region.RegionSize;
    if (region.State == MEM_FREE && region.RegionSize > largestFree) largestFree = region.RegionSize;
    const uintptr_t next = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    // Stops on wrap-around, which would otherwise restart the walk at 0.
    if (next <= address) break;
    address = next;
  }
}

std::u16string CommandLineText() {
  const std::u16string line = FromWide(GetCommandLineW());
  size_t position = 0;
  while (position < line.size() && line[position] == u' ') ++position;
  if (position < line.size() && line[position] == u'"') {
    position = line.find(u'"', position + 1);
    // An unterminated quote makes the whole rest of the line the name, so no parameters remain.
    position = position == std::u16string::npos ? line.size() : position + 1;
  } else {
    while (position < line.size() && line[position] != u' ' && line[position] != u'\t') ++position;
  }
  return line.find_first_not_of(u" \t", position) == std::u16string::npos ? u"" : line;
}

std::u16string ModuleDateTimeText(const std::u16string& fileName) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  FILETIME local{};
  SYSTEMTIME time{};
  if (!GetFileAttributesExW(WidePtr(fileName), GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time)) {
    return {};
  }
  return FileDateTimeText({time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, 0});
}

std::u16string FileVersionUnlessLoaderBusy(const std::u16string& fileName) {
  // When version.dll is already loaded, no load is needed, so the loader is not checked.
  if (!GetModuleHandleW(L"version.dll") && LoaderLockBusy(250)) return {};
  return GetFileVersionText(fileName);
}

std::u16string CompilerText() {
  char buffer[32];
  // The numbers are fixed at build time from the compiler's predefined macros.
  std::snprintf(buffer, sizeof buffer, "GCC %d.%d.%d", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
  return Ascii(buffer);
}

}  // namespace palvetta
