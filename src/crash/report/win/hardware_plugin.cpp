// The hardware plug-in: the present devices of all classes as the system's device
// installer lists them, with the drivers that are not the system's own. The installer's
// library is loaded from the system folder only (never by the search path, where a
// planted copy could wait) for the listing and freed after, and only while the loader is
// free.

#include <windows.h>
#include <setupapi.h>

#include <string>

#include "crash/process/win/loader_lock.h"
#include "crash/process/win/registry_text.h"
#include "crash/report/hardware_list.h"
#include "crash/report/win/program_plugins.h"
#include "system/win/system_info.h"

namespace palvetta {

namespace {

constexpr char16_t kClassKey[] = u"System\\CurrentControlSet\\Control\\Class\\";
constexpr DWORD kLoaderWaitMs = 250;
// A driver key's "Characteristics" bit of a device that hides itself.
constexpr DWORD kHiddenDevice = 8;

using TGetClassDevs = HDEVINFO(WINAPI*)(const GUID*, PCWSTR, HWND, DWORD);
using TDestroyList = BOOL(WINAPI*)(HDEVINFO);
using TEnumDevice = BOOL(WINAPI*)(HDEVINFO, DWORD, PSP_DEVINFO_DATA);
using TGetProperty = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE, DWORD, PDWORD);

template <class T>
T Routine(HMODULE library, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

class TDeviceInstaller {
 public:
  TDeviceInstaller() {
    // A crash may hold the loader: then nothing is listed rather than the report hung.
    if (LoaderLockBusy(kLoaderWaitMs)) return;
    FLibrary = LoadLibraryExW(L"setupapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!FLibrary) return;
    FGetClassDevs = Routine<TGetClassDevs>(FLibrary, "SetupDiGetClassDevsW");
    FDestroyList = Routine<TDestroyList>(FLibrary, "SetupDiDestroyDeviceInfoList");
    FEnumDevice = Routine<TEnumDevice>(FLibrary, "SetupDiEnumDeviceInfo");
    FGetProperty = Routine<TGetProperty>(FLibrary, "SetupDiGetDeviceRegistryPropertyW");
  }
  ~TDeviceInstaller() {
    if (FLibrary) FreeLibrary(FLibrary);
  }
  TDeviceInstaller(const TDeviceInstaller&) = delete;
  TDeviceInstaller& operator=(const TDeviceInstaller&) = delete;

  bool Usable() const { return FGetClassDevs && FDestroyList && FEnumDevice && FGetProperty; }

  // Every present device of every class into the list.
  void ListDevices(THardwareList& list) const {
    const HDEVINFO devices = FGetClassDevs(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES);
    if (devices == INVALID_HANDLE_VALUE) return;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; FEnumDevice(devices, index, &device); ++index) AddDevice(devices, device, list);
    FDestroyList(devices);
  }

 private:
  // A registry property of the device as text (the first one of a list); empty when the
  // device has none.
  std::u16string Property(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) const {
    DWORD bytes = 0;
    FGetProperty(devices, &device, property, nullptr, nullptr, 0, &bytes);
    if (bytes < sizeof(wchar_t)) return {};
    std::u16string text(bytes / sizeof(wchar_t) + 1, u'\0');
    if (!FGetProperty(devices, &device, property, nullptr, reinterpret_cast<BYTE*>(text.data()), bytes, nullptr)) {
      return {};
    }
    text.resize(text.find(u'\0'));
    return text;
  }

  void AddDevice(HDEVINFO devices, SP_DEVINFO_DATA& device, THardwareList& list) const {
    TDeviceFacts facts;
    facts.ClassName = Property(devices, device, SPDRP_CLASS);
    facts.HardwareId = Property(devices, device, SPDRP_HARDWAREID);
    facts.ClassGuid = Property(devices, device, SPDRP_CLASSGUID);
    if (!facts.ClassGuid.empty()) {
      facts.ClassDisplayName = RegistryReadStr(HKEY_LOCAL_MACHINE, kClassKey + facts.ClassGuid, u"");
    }
    facts.FriendlyName = Property(devices, device, SPDRP_FRIENDLYNAME);
    facts.Description = Property(devices, device, SPDRP_DEVICEDESC);
    const std::u16string driver = Property(devices, device, SPDRP_DRIVER);
    if (!driver.empty()) {
      const std::u16string driverKey = kClassKey + driver;
      DWORD characteristics = 0;
      DWORD size = sizeof characteristics;
      facts.Hidden = RegGetValueW(HKEY_LOCAL_MACHINE, WidePtr(driverKey), L"Characteristics", RRF_RT_REG_DWORD,
                                  nullptr, &characteristics, &size) == ERROR_SUCCESS &&
                     (characteristics & kHiddenDevice) != 0;
      facts.Driver.Provider = RegistryReadStr(HKEY_LOCAL_MACHINE, driverKey, u"ProviderName");
      facts.Driver.Version = RegistryReadStr(HKEY_LOCAL_MACHINE, driverKey, u"DriverVersion");
      facts.Driver.Date = RegistryReadStr(HKEY_LOCAL_MACHINE, driverKey, u"DriverDate");
    }
    list.AddDevice(facts);
  }

  HMODULE FLibrary = nullptr;
  TGetClassDevs FGetClassDevs = nullptr;
  TDestroyList FDestroyList = nullptr;
  TEnumDevice FEnumDevice = nullptr;
  TGetProperty FGetProperty = nullptr;
};

}  // namespace

std::u16string HardwarePluginText() {
  const TDeviceInstaller installer;
  if (!installer.Usable()) return {};
  THardwareList list;
  installer.ListDevices(list);
  return list.Text();
}

}  // namespace palvetta
