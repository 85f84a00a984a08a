#pragma once
// The work on one exception: the exception object made from the request, its filters
// applied, its time noted, offered to the registered handlers in each phase (a handler
// may take it over), the program's other threads paused while it is handled when the
// settings say so, its report started, shown through the presenter, the automatic
// actions, and the decision between going on, restarting and closing. Each step runs
// under a guard: a fault in the reporter's own code ends that step, not the processing.

#include <memory>

#include "crash/capture/win/exception_request.h"

namespace palvetta {

class TISWException;

// Normally on the exception thread; on the crashed thread itself when the request
// cannot go through the pipe. May end the process (close, restart).
void ProcessException(const TExceptionRequest& request) noexcept;

// At the process's end, for a request that still waits behind another: makes its
// exception and saves its report as the automatic save does (AutoSaveIfDue, with its
// fallbacks), showing nothing, pausing no thread, offering it to no handler and deciding
// nothing. Each step guarded.
void SaveWithoutShowing(const TExceptionRequest& request) noexcept;

// The exception's work that must be done before the process ends or goes on: the full
// report when a callback or a handler must see it, and the automatic save; with
// waitForSending (the process ends) the end of a send running in the background first.
void FinishPendingWork(const std::shared_ptr<TISWException>& exception, bool waitForSending) noexcept;

// Saves the report into the bug-report file when AutoSave says so, once per exception,
// unless an action handler takes the saving over; when no place takes it, a message
// box says so and names the files tried;
// afterSending: called once sending is over (with AutoSaveIfNotSent only then, and only
// when no mail was sent).
void AutoSaveIfDue(TISWException& exception, bool afterSending) noexcept;

}  // namespace palvetta
