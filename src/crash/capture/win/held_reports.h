#pragma once
// The reports the process's ways out save before it ends: the exceptions being processed
// now (an exception box still open when the program ends would take its report with it,
// since the automatic save runs only when the processing comes to its end), and the
// requests of crashed threads still waiting behind them (waiting_requests.h), which the
// exception thread would never come to.

#include <memory>

namespace palvetta {

class TISWException;
struct TExceptionRequest;

// Holds the exception of a request for the ways out for the guard's scope, once the
// request is the processing's own: a way out that took the request over first makes its
// report itself (TakenOver), and the processing then stops.
class THeldReport {
 public:
  THeldReport(const std::shared_ptr<TISWException>& exception, const TExceptionRequest& request) noexcept;
  ~THeldReport();
  THeldReport(const THeldReport&) = delete;
  THeldReport& operator=(const THeldReport&) = delete;

  bool TakenOver() const noexcept { return FTakenOver; }

 private:
  int FSlot = -1;
  bool FTakenOver = false;
};

// Does for each held exception what the end of its processing does (process_exception.h:
// the full report when wanted, the automatic save with its fallbacks and its message when
// nothing took it), without waiting for a send; once per exception, as the save is.
void SaveHeldReports() noexcept;

// The one path of every way out of the process: saves the held reports, then makes and
// saves the report of each request still waiting, oldest first, once each, as the
// automatic save does (process_exception.h: SaveWithoutShowing). The waiting requests'
// threads stay where they are until the process ends.
void SaveReportsBeforeEnd() noexcept;

}  // namespace palvetta
