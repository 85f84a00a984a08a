#pragma once
// The two page handlers the program carries, and the fixed table that finds a handler by
// the name a page's resource gives ("OnAction"); a name not in it gives no handler.

#include <string_view>

#include "crash/assistant/win/wz_form.h"

namespace palvetta {

// The contact page: fills in remembered contact data, checks the e-mail address as it is
// typed, remembers or forgets the data and makes the user the report mail's sender.
void HandleContactForm(TWzForm& form, TWzAction action, TWzItem* item, const std::shared_ptr<TISWException>& exception);
// The screenshot page: shows the report's screenshot, lets the user edit it in the
// system's image editor and decides whether it is attached.
void HandleScreenshotForm(TWzForm& form, TWzAction action, TWzItem* item,
                          const std::shared_ptr<TISWException>& exception);

// The handler of that name, ignoring case; null for any other name.
TWzActionHandler FindPageHandler(std::u16string_view name);

}  // namespace palvetta
