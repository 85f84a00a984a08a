/*
 * Builds the hardware section. AddDevice filters each device and picks its class and device
 * titles, Add keeps both levels sorted by inserting in place, and Text renders the nested list.
 * DriverSuffix marks the drivers of other providers.
 */
#include "crash/report/hardware_list.h"

#include <algorithm>

#include "base/text_edit.h"
#include "base/text_search.h"

namespace palvetta {

std::u16string DriverSuffix(const TDeviceDriver& driver) {
  if (driver.Provider.empty() || driver.Provider.front() == u'(' || SameTextW(driver.Provider, u"Microsoft")) {
    return {};
  }
  std::u16string version = driver.Version;
  TrimInPlaceW(version);
  if (version.empty()) {
    version = driver.Date;
    TrimInPlaceW(version);
  }
  return version.empty() ? std::u16string() : u" (driver " + version + u")";
}

void THardwareList::AddDevice(const TDeviceFacts& device) {
  const std::u16string& className = device.ClassName;
  if (className == u"LegacyDriver" || className == u"Unknown" || className == u"Volume") return;
  // substr clamps, so a hardware id shorter than three characters is compared whole and the device
  // is kept.
  if (SameTextW(std::u16string_view(device.HardwareId).substr(0, 3), u"sw\\")) return;
  const std::u16string& title = device.ClassDisplayName.empty() ? device.ClassGuid : device.ClassDisplayName;
  if (title.empty() || device.Hidden) return;
  Add(title, device.FriendlyName.empty() ? device.Description : device.FriendlyName, device.Driver);
}

void THardwareList::Add(std::u16string_view className, std::u16string_view description, const TDeviceDriver& driver) {
  auto place = std::find_if(FClasses.begin(), FClasses.end(),
                            [&](const TClass& known) { return CompareTextW(known.Name, className) >= 0; });
  // The search stops at the first class that compares greater or equal. Only an exactly equal name
  // reuses it, so a name equal by CompareTextW but spelled differently gets a class of its own,
  // placed before it.
  if (place == FClasses.end() || place->Name != className) {
    place = FClasses.insert(place, TClass{std::u16string(className), {}});
  }
  std::vector<TDevice>& devices = place->Devices;
  const auto before = std::find_if(devices.begin(), devices.end(), [&](const TDevice& known) {
    return CompareTextW(known.Description, description) >= 0;
  });
  // Among equal descriptions, the device added last goes first.
  devices.insert(before, TDevice{std::u16string(description), DriverSuffix(driver)});
}

std::u16string THardwareList::Text() const {
  std::u16string text;
  for (const TClass& deviceClass : FClasses) {
    text += u"\r\n+ " + deviceClass.Name;
    for (const TDevice& device : deviceClass.Devices) text += u"\r\n  - " + device.Description + device.Suffix;
  }
  // Each line is written with a leading CR LF; dropping the first two characters removes the one
  // before the first class.
  return text.empty() ? text : text.substr(2);
}

}  // namespace palvetta
