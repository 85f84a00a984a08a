/*
 * Looks a page handler up by name in a fixed two-entry table, comparing with SameTextW and
 * ignoring case; a name not in the table gives null, so that page runs with no handler of its own.
 */
#include "crash/assistant/win/page_handlers.h"

#include "base/text_search.h"

namespace palvetta {

TWzActionHandler FindPageHandler(std::u16string_view name) {
  static constexpr struct {
    std::u16string_view Name;
    TWzActionHandler Handler;
  } kHandlers[] = {
      {u"Stackward.HandleContactForm", &HandleContactForm},
      {u"Stackward.HandleScreenshotForm", &HandleScreenshotForm},
  };
  for (const auto& entry : kHandlers) {
    if (SameTextW(entry.Name, name)) return entry.Handler;
  }
  return nullptr;
}

}  // namespace palvetta
