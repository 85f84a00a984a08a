#pragma once
// The exceptions being processed now, whose reports the process's ways out save before
// it ends: an exception box still open when the program ends would take its report with
// it, since the automatic save runs only when the processing comes to its end.

#include <memory>

namespace palvetta {

class TISWException;

// Holds the exception for SaveHeldReports for the guard's scope.
class THeldReport {
 public:
  explicit THeldReport(const std::shared_ptr<TISWException>& exception) noexcept;
  ~THeldReport();
  THeldReport(const THeldReport&) = delete;
  THeldReport& operator=(const THeldReport&) = delete;

 private:
  int FSlot = -1;
};

// Does for each held exception what the end of its processing does (process_exception.h:
// the full report when wanted, the automatic save with its fallbacks and its message when
// nothing took it), without waiting for a send; once per exception, as the save is.
void SaveHeldReports() noexcept;

}  // namespace palvetta
