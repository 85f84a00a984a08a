#pragma once
// Assistants built from a module's form resources: each page's bytes are the RCDATA
// resource "TSW" + the page's name in capitals.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "crash/assistant/win/wz_form.h"

namespace palvetta {

// One page per name, in order, from the module (the program itself when the first page's
// resource is not in it); each page's handlers hear of its creation. A page whose
// resource holds a value type the reader does not know is reported through the settings'
// alert and keeps what was read.
std::shared_ptr<TWzAssistant> LoadAssistantRes(HMODULE module, const std::u16string& title,
                                               const std::vector<std::u16string>& forms,
                                               std::shared_ptr<TISWException> exception);

// The assistant of those pages' form-resource bytes (LoadAssistantRes without the lookup).
std::shared_ptr<TWzAssistant> BuildAssistant(const std::u16string& title,
                                             const std::vector<std::span<const uint8_t>>& forms,
                                             std::shared_ptr<TISWException> exception);

// Makes the settings' GetAssistant build assistants with LoadAssistantRes.
void InstallAssistantLoader();

}  // namespace palvetta
