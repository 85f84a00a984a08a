#include "crash/capture/win/crash_reporter.h"

#include <windows.h>

#include "crash/capture/win/caught_exception.h"
#include "crash/capture/win/caught_sink.h"
#include "crash/capture/win/current_exception.h"
#include "crash/capture/win/emergency_reserve.h"
#include "crash/capture/win/exit_saves.h"
#include "crash/capture/win/freeze_watcher.h"
#include "crash/capture/win/held_reports.h"
#include "crash/capture/win/main_thread_handoff.h"
#include "crash/capture/win/old_instance.h"
#include "crash/capture/win/runtime_error_hooks.h"
#include "crash/capture/win/terminate_hook.h"
#include "crash/capture/win/thread_hooks.h"
#include "crash/capture/win/thread_name_buffer.h"
#include "crash/capture/win/thread_pause.h"
#include "crash/capture/win/throw_records.h"
#include "crash/capture/win/unhandled_filter.h"
#include "crash/capture/win/vectored_handler.h"
#include "crash/capture/win/window_fault_report.h"
#include "crash/delivery/win/background_sends.h"
#include "crash/disasm/function_listing.h"
#include "crash/process/win/folders.h"
#include "crash/process/win/process_facts.h"
#include "crash/process/win/process_start.h"
#include "crash/process/win/thread_names.h"
#include "crash/report/win/program_plugins.h"
#include "crash/settings/win/module_settings.h"

namespace palvetta {
namespace {

bool gStarted = false;
bool gHooked = false;

bool ReporterEnabled() {
  const auto settings = MainModuleSettings(0);
  return settings && settings->IsValid() && settings->Enabled();
}

// 0 when the settings leave the freeze watcher off.
DWORD FreezeTimeoutToWatch() {
  const auto settings = MainModuleSettings(0);
  return settings && settings->CheckForFreeze() ? settings->FreezeTimeout() : 0;
}

}  // namespace

void InitCrashReporter() {
  if (gStarted) return;
  gStarted = true;
  RecordProgramStart();
  InitOwnModule();
  // The program carries the disassembler: reports list the crashed function.
  LinkDisassembler();
  AwaitOldInstance();
  SweepReportTempFolders();
  AttachThreadNamesOrEnd();
  AddProgramPlugins();
  if (!ReporterEnabled()) return;
  // The exception thread first: every hook hands its exceptions to it.
  if (!StartExceptionThread()) return;
  SetCaughtExceptionSink(&HandleCaughtException);
  InstallWindowFaultReport();
  SetThrowRecording(true);
  InstallVectoredHandler();
  InstallUnhandledFilter();
  InstallTerminateHook();
  InstallRunTimeErrorHooks();
  InstallThreadHooks();
  MakeEmergencyReserve();
  // The main thread's handler window takes the handler chain's hand-off and the freeze
  // watcher's questions.
  InitFireHandlers();
  InstallExitSaves();
  if (const DWORD freezeTimeout = FreezeTimeoutToWatch()) StartAntiFreeze(freezeTimeout);
  gHooked = true;
}

void ShutdownCrashReporter() {
  if (!gStarted) return;
  gStarted = false;
  // An exception box still open goes with the process, and so do the requests waiting
  // behind it: their reports are saved now.
  SaveReportsBeforeEnd();
  // A report being sent after the program went on is still the user's: the end waits
  // for it, with the hooks still in place.
  WaitForBackgroundSends();
  if (gHooked) {
    gHooked = false;
    StopAntiFreeze();
    RemoveExitSaves();
    EndThreadPausing();
    CloseFireHandlers();
    RemoveThreadHooks();
    RemoveRunTimeErrorHooks();
    RemoveTerminateHook();
    RemoveUnhandledFilter();
    RemoveVectoredHandler();
    SetThrowRecording(false);
    SetCaughtExceptionSink(nullptr);
    RemoveWindowFaultReport();
    StopExceptionThread();
    ReleaseEmergencyReserve();
  }
  // Only now: no report is made any more that could be reading the list.
  RemoveProgramPlugins();
  DetachThreadNames();
}

void ReportEscapedException(bool canContinue) noexcept {
  // An exception of the user interface: a window that holds the mouse capture (a drag, a
  // pressed button) would keep it through the report, and the box could not be clicked.
  if (canContinue) {
    if (const HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  }
  ReportCurrentException(canContinue ? esApplicationHandleException : esExceptProc, canContinue);
}

}  // namespace palvetta
