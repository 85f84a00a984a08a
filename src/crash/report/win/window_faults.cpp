/*
 * Passes only the process's first window fault to the installed report; later faults are dropped.
 */
#include "crash/report/win/window_faults.h"

#include <atomic>

namespace palvetta {
namespace {

std::atomic<TWindowFaultReport> gReport{nullptr};
std::atomic<bool> gReported{false};

}  // namespace

void SetWindowFaultReport(TWindowFaultReport report) noexcept { gReport = report; }

void ReportWindowFault(const TWindowFault& fault) noexcept {
  const TWindowFaultReport report = gReport;
  // With no report installed, the check stops before the exchange, so the flag stays unset and a
  // fault after installation is still reported.
  if (!report || gReported.exchange(true)) return;
  report(fault);
}

}  // namespace palvetta
