#pragma once
// Faults inside the reporter's own window procedures (the exception box, its report tabs,
// the assistant pages). Such a window runs while an exception is being handled, on the
// thread that handles it, where the hooks report nothing: the window's guard ends the
// message and hands the fault here instead, to a report that shows no window of the
// reporter's (it would be the faulty one). The reporter's start-up installs that report.

#include <windows.h>

namespace palvetta {

// A fault's record and context; both nullptr for a C++ exception, which is reported from
// inside its catch block (the exception being handled then is the one).
struct TWindowFault {
  const EXCEPTION_RECORD* Record = nullptr;
  const CONTEXT* Context = nullptr;
};

using TWindowFaultReport = void (*)(const TWindowFault& fault) noexcept;
// nullptr: window faults are only ended, not reported.
void SetWindowFaultReport(TWindowFaultReport report) noexcept;

// Hands the fault to the installed report, the first of the process only: a window that
// faults once faults again with each repaint, and the report of that fault may meet it
// again.
void ReportWindowFault(const TWindowFault& fault) noexcept;

}  // namespace palvetta
