#pragma once
// Offering an exception, or a user's action on it, to the registered handlers
// (handler_registry.h): on the exception thread, and on the main thread for those that
// want it, as handler_chain.h decides.

#include <windows.h>

#include <memory>

#include "crash/capture/handler_chain.h"
#include "crash/process/crash_types.h"

namespace palvetta {

class TISWException;

// handled: in, whether the offer counts as handled already; out, whether it is now.
// owner: the window the offer comes from (the exception's box), nullptr when none.
void RunExceptHandlers(HWND owner, THandlerEvent event, TExceptAction action, bool& handled,
                       const std::shared_ptr<TISWException>& exception);

// An action offered with a fresh "handled"; whether a handler took it over.
bool RunActionHandlers(TExceptAction action, HWND owner, const std::shared_ptr<TISWException>& exception);

}  // namespace palvetta
