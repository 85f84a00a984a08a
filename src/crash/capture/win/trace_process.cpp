#include "crash/capture/win/trace_process.h"

#include <string>

#include "base/utf.h"
#include "crash/capture/win/trace_answer.h"
#include "crash/process/thread_caption.h"
#include "crash/process/win/folders.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/thread_names.h"
#include "crash/report/trace_mark.h"
#include "crash/report/win/step_guard.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"

namespace palvetta {
namespace {

std::u16string TraceReport() {
  const TTraceReportScope mark;
  const auto settings = MainModuleSettings(0);
  if (!settings) return {};
  TExceptionFacts facts;
  facts.Type = etFrozen;
  facts.MainThreadId = FindMainThreadId();
  // The main thread stands for the process, as in the report of a freeze.
  facts.CrashedThreadId = facts.MainThreadId;
  if (const int64_t start = ProgramStartMs()) facts.ProgramUpTimeMs = PerformanceMsNow() - start;
  const auto exception = CreateSWException(facts, settings);
  // Nobody waits in front of this process's windows for the answer.
  exception->SetShowPleaseWaitBox(false);
  exception->SetListThreads(true);
  return exception->GetBugReport_();
}

}  // namespace

DWORD TraceProcess(int32_t size) noexcept {
  const DWORD self = GetCurrentThreadId();
  RunGuarded([self] { SetThreadName(self, kTraceThreadName); });
  std::u16string report;
  RunGuarded([&report] { report = TraceReport(); });
  RunGuarded([&report, size] {
    if (report.empty()) return;
    if (size < 1) {
      PutTextOnClipboard(report);
    } else {
      WriteTraceAnswer(Utf16ToUtf8(report), size);
    }
  });
  // An entry with nothing in it is removed.
  RunGuarded([self] { SetThreadEntry(self, nullptr, u"", 0, nullptr, u""); });
  return 0;
}

}  // namespace palvetta
