#pragma once
// The crash reporter's start-up and shut-down in one ordered place. The program starts it
// before anything else and ends it after everything else, through one scoped object.

#include "crash/process/crash_types.h"

namespace palvetta {

// In a restarted instance waits for its predecessor; sweeps the temporary folders of
// ended processes; records the start; attaches the thread-name registry and names the
// main thread; adds the program's report plug-ins (hardware, processes, modules); and,
// when the settings have the reporter enabled, starts the exception thread and installs
// the hooks (throw records, vectored handler, unhandled-exception filter, terminate
// handler, thread-creation hooks), the emergency reserve, the main thread's hand-off to
// the handler chain and, when the settings ask for it, the freeze watcher.
void InitCrashReporter();
// Waits for the reports still being sent in the background, then undoes
// InitCrashReporter in the reverse order.
void ShutdownCrashReporter();

class TCrashReporterScope {
 public:
  TCrashReporterScope() { InitCrashReporter(); }
  ~TCrashReporterScope() { ShutdownCrashReporter(); }
  TCrashReporterScope(const TCrashReporterScope&) = delete;
  TCrashReporterScope& operator=(const TCrashReporterScope&) = delete;
};

// For the program's own catch blocks (window procedures, queued UI calls, the last catch
// of its entry): reports the exception being handled; for one of the user interface
// (canContinue) the window holding the mouse capture is told to cancel it first
// (WM_CANCELMODE). Does nothing unless the reporter is running.
void ReportEscapedException(bool canContinue) noexcept;

}  // namespace palvetta
