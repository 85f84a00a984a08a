#pragma once
// Where the hooks send what they caught. The reporter's start-up points it at the
// exception flow (HandleCaughtException); tests of the hooks alone point it at a recorder.
// Until it is set, the hooks pass nothing on and the system's own handling goes on.

#include "crash/capture/win/caught_exception.h"

namespace palvetta {

using TCaughtExceptionSink = void (*)(const TCaughtException& caught) noexcept;

void SetCaughtExceptionSink(TCaughtExceptionSink sink) noexcept;
// false when no sink is set.
bool PassCaughtException(const TCaughtException& caught) noexcept;

}  // namespace palvetta
