/*
 * Counts the live scopes per thread, so nested scopes keep the mark until the outermost one ends.
 */
#include "crash/report/trace_mark.h"

namespace palvetta {
namespace {

thread_local int tTraceReports = 0;

}  // namespace

TTraceReportScope::TTraceReportScope() noexcept { ++tTraceReports; }

TTraceReportScope::~TTraceReportScope() { --tTraceReports; }

bool InTraceReport() noexcept { return tTraceReports > 0; }

}  // namespace palvetta
