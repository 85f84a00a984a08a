#pragma once
// Whether the report being set up on this thread answers another process's trace request.
// Such a report shows the reporter's own exception-handling and freeze-watching threads
// too: no exception is being handled then, so their state is part of the process's like
// any other thread's. The mark belongs to the thread that asks for the report, since the
// thread sections are set up on it.

namespace palvetta {

// Marks the calling thread for as long as it lives.
class TTraceReportScope {
 public:
  TTraceReportScope() noexcept;
  ~TTraceReportScope();
  TTraceReportScope(const TTraceReportScope&) = delete;
  TTraceReportScope& operator=(const TTraceReportScope&) = delete;
};

bool InTraceReport() noexcept;

}  // namespace palvetta
