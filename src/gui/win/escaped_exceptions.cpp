/*
 * Holds the process-wide handler GuardUiCall reads; being atomic, it can be set and read from any
 * thread.
 */
#include "gui/win/escaped_exceptions.h"

#include <atomic>

namespace palvetta {
namespace {

std::atomic<TEscapedExceptionHandler> gHandler{nullptr};

}  // namespace

void SetEscapedExceptionHandler(TEscapedExceptionHandler handler) noexcept { gHandler.store(handler); }

TEscapedExceptionHandler EscapedExceptionHandler() noexcept { return gHandler.load(); }

}  // namespace palvetta
