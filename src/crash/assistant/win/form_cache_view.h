#pragma once
// The settings' form cache sees an assistant through these calls: what the user entered
// is kept by item name for the next assistant of the same settings object.

#include "crash/assistant/win/wz_form.h"
#include "crash/settings/sw_settings.h"

namespace palvetta {

// Fills the assistant's edits and check boxes from the cache.
void ReadFormCacheInto(ISWSettingsEx& settings, TWzAssistant& assistant);
// Keeps the entries of the assistant's accepted pages in the cache.
void FillFormCacheFrom(ISWSettingsEx& settings, IWzAssistant& assistant);

}  // namespace palvetta
