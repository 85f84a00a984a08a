#pragma once
// The handlers that want to see exceptions and the user's actions on them: six lists
// under one lock (exception, action and hidden-exception handlers, each as plain
// routines and as methods of an object). The program itself registers none; the lists
// are there for code that wants to take part, such as tests.

#include <memory>

#include "crash/capture/handler_chain.h"
#include "crash/process/crash_types.h"

namespace palvetta {

class TISWException;

using TExceptEvent = void (*)(const std::shared_ptr<TISWException>& exception, bool& handled);
using TExceptEventOO = void (*)(void* object, const std::shared_ptr<TISWException>& exception, bool& handled);
using TExceptActionEvent = void (*)(TExceptAction action, const std::shared_ptr<TISWException>& exception,
                                    bool& handled);
using TExceptActionEventOO = void (*)(void* object, TExceptAction action,
                                      const std::shared_ptr<TISWException>& exception, bool& handled);

// Registers a handler; hidden: for the hidden exceptions. A handler registered twice
// runs twice.
void AddExceptHandler(TExceptEvent handler, TSyncType sync, TExceptPhase phase, bool hidden = false);
void AddExceptHandler(TExceptEventOO method, void* object, TSyncType sync, TExceptPhase phase, bool hidden = false);
void AddActionHandler(TExceptActionEvent handler, TSyncType sync);
void AddActionHandler(TExceptActionEventOO method, void* object, TSyncType sync);
// Removes every registration of the routine, or of any method of the object.
void RemoveHandlers(const void* routineOrObject);

// One offer's pass over the handlers.
struct TFireHandlersParams {
  THandlerEvent EventType = heException;
  TExceptAction Action = eaContinueApplication;
  std::shared_ptr<TISWException> Exc;
  bool Handled = false;
  bool CallSync = false;    // this pass runs on the main thread
  bool SyncFailed = false;  // the main thread could not be reached
};

bool HasHandlers(THandlerEvent event);
// Whether the complete report must be made before the process ends or goes on: a
// critical report callback waits for it, or an exception handler is registered for the
// complete report's phase and the exception calls handlers.
bool CompleteReportWanted(TISWException& exception);
// Calls the handlers of the pass, methods before plain routines, on a copy of the lists;
// a handler that faults is skipped. Whether any was called.
bool InvokeHandlerArray(TFireHandlersParams& params);
// Whether a handler of the event (of exception handlers: of the exception's phase)
// wants the main thread.
bool HasMainThreadHandler(const TFireHandlersParams& params);

// Whether any hidden-exception handler is registered; read without the lock, at every
// throw.
bool HiddenHandlersRegistered() noexcept;

// True while the main thread runs handlers for the exception thread: its own exceptions
// meanwhile are not reported, since it cannot wait for itself.
bool MainThreadRunsHandlers() noexcept;

}  // namespace palvetta
