#pragma once
// The requests that crashed threads handed over and still wait on, so that a way out of
// the process (held_reports.h) can make the reports that the exception thread, busy with
// an exception box, would never come to. Each request is entered in a fixed table, by
// its own thread, without heap: the entry points at the crashed thread's own record,
// which stays put while the thread waits. Each request is taken once: by the exception
// thread, by its own thread when the exception thread is gone, or by a way out.

#include <cstddef>

namespace palvetta {

struct TExceptionRequest;

// Enters the request before it is sent (sets its ticket); without a free place it goes
// unentered (ticket 0), which only means that no way out can take it.
void EnterWaitingRequest(TExceptionRequest& request) noexcept;

// The exception thread takes the request (its copy from the pipe); false when a way out
// has taken it. A request without ticket is always its own.
bool TakeWaitingRequest(const TExceptionRequest& request) noexcept;

// The crashed thread's end of its wait (dealtWith: the exception thread says it is done):
// true when it must process the request itself, which then has no ticket any more. When a
// way out took the request, it does not return: the process ends once the report is
// saved, and the record must stay put until then.
bool LeaveWaitingRequest(TExceptionRequest& request, bool dealtWith) noexcept;

// A way out takes every request still waiting, oldest first, at most capacity of them;
// how many it took. Their threads wait for the process's end.
inline constexpr size_t kMostWaitingRequests = 64;
size_t TakeAllWaitingRequests(const TExceptionRequest** taken, size_t capacity) noexcept;

}  // namespace palvetta
