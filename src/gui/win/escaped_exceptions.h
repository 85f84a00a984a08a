#pragma once
// No C++ exception may leave a window procedure or a queued UI-thread call: the system's
// code that called it cannot pass one on. Each of them runs its body through
// GuardUiCall, which hands an escaping exception to the program's handler (the crash
// reporter, which the program installs at start-up; the toolkit knows it only as this
// function) and lets the message loop go on.

#include <exception>
#include <utility>

namespace palvetta {

// Called inside the catch block, so that it can look at the exception being handled.
using TEscapedExceptionHandler = void (*)() noexcept;

void SetEscapedExceptionHandler(TEscapedExceptionHandler handler) noexcept;
TEscapedExceptionHandler EscapedExceptionHandler() noexcept;

// Runs body; when an exception escapes it and a handler is set, the handler gets it and
// fallback is the result. Without a handler the exception goes on as before.
template <class Result, class Body>
Result GuardUiCall(Result fallback, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    const TEscapedExceptionHandler handler = EscapedExceptionHandler();
    if (!handler) throw;
    handler();
    return fallback;
  }
}

template <class Body>
void GuardUiCall(Body&& body) {
  GuardUiCall(0, [&] {
    std::forward<Body>(body)();
    return 0;
  });
}

}  // namespace palvetta
