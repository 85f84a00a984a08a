#pragma once
// What an assistant adds to the exception's report.

#include <memory>

#include "crash/assistant/win/wz_form.h"

namespace palvetta {

// For every accepted page: an edit with an output name and a text becomes a section of
// that name (its own section and more than one line) or a header line; a check box with
// an output name becomes a header line "yes" or "no".
void AssistantIntoReport(IWzAssistant& assistant, TISWException& exception);

}  // namespace palvetta
