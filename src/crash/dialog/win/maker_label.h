#pragma once
// The maker label on the exception box's separator line: the reporter's name, which opens
// the program's own web site. The program sets the site at start-up from the record its
// update check uses; without one the label opens nothing.

#include <string>
#include <string_view>

namespace palvetta {

inline constexpr char16_t kMakerLabelText[] = u"Stackward";

// What opens the site: the default browser, or a test's stand-in.
using TSiteOpener = void (*)(const std::u16string& address);

void SetMakerSite(std::u16string_view address, TSiteOpener opener = nullptr);
// Opens the site set, if any.
void OpenMakerSite();

}  // namespace palvetta
