#pragma once
// The hardware plug-in's list: the present devices grouped by class, classes and devices
// each kept in CompareTextW order as they are added, and its text. The Windows half
// enumerates the devices and reads their drivers.

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

// A device's driver as its driver key describes it; all empty without a key.
struct TDeviceDriver {
  std::u16string Provider;
  std::u16string Version;
  std::u16string Date;
};

// What the device installer and the registry tell of one present device.
struct TDeviceFacts {
  std::u16string ClassName;         // the class's own name
  std::u16string HardwareId;        // the first of its hardware ids
  std::u16string ClassGuid;
  std::u16string ClassDisplayName;  // the class key's default value
  std::u16string FriendlyName;
  std::u16string Description;
  bool Hidden = false;              // its driver key marks it hidden
  TDeviceDriver Driver;
};

// " (driver 1.2.3)" for a driver that is not the system's own (a provider that is given,
// does not start with "(" and is not "Microsoft" in any case): its trimmed version, else
// its trimmed date; empty when it has neither.
std::u16string DriverSuffix(const TDeviceDriver& driver);

class THardwareList {
 public:
  // Adds the device under its class's display name (its GUID when the class has none)
  // as its friendly name (else its description). Left out: the classes "LegacyDriver",
  // "Unknown" and "Volume", software devices (a hardware id starting with "sw\" in any
  // case), devices of no class and hidden devices.
  void AddDevice(const TDeviceFacts& device);
  // A class goes in front of the first class that compares greater or equal, unless
  // that one is the same text exactly (then the device joins it); a device goes in front
  // of the first device of its class that compares greater or equal.
  void Add(std::u16string_view className, std::u16string_view description, const TDeviceDriver& driver);
  // "+ class" and below it "  - description (driver ...)" for each device, lines joined
  // by CR LF.
  std::u16string Text() const;

 private:
  struct TDevice {
    std::u16string Description;
    std::u16string Suffix;
  };
  struct TClass {
    std::u16string Name;
    std::vector<TDevice> Devices;
  };
  std::vector<TClass> FClasses;
};

}  // namespace palvetta
