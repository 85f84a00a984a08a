#include "crash/capture/win/exit_saves.h"

#include <windows.h>

#include "crash/capture/win/held_reports.h"
#include "crash/process/win/import_patch.h"
#include "crash/process/win/message_handlers.h"
#include "crash/process/win/process_facts.h"

namespace palvetta {
namespace {

using TExitProcess = void(WINAPI*)(UINT);

// Kept once found: a thread may be in the redirection while it is removed.
TExitProcess gSystemExitProcess = nullptr;
bool gRedirected = false;
DWORD gSessionThread = 0;

void WINAPI SavingExitProcess(UINT exitCode) {
  SaveReportsBeforeEnd();
  gSystemExitProcess(exitCode);
}

// Asked first, then told: after the end's notice returns, Windows may end the process at
// any moment. A session that goes on after the question keeps a report saved early; the
// requests waiting behind a box are taken only once the end is certain, since a taken
// request's box never shows.
void SaveOnSessionEnd(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
  if (message == WM_QUERYENDSESSION) {
    SaveHeldReports();
  } else if (wParam) {
    SaveReportsBeforeEnd();
  }
}

}  // namespace

void InstallExitSaves() {
  if (gRedirected || gSessionThread) return;
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!gSystemExitProcess && kernel) {
    gSystemExitProcess = reinterpret_cast<TExitProcess>(reinterpret_cast<void*>(GetProcAddress(kernel, "ExitProcess")));
  }
  if (gSystemExitProcess) {
    PatchAllImports(ListLoadedModules(), reinterpret_cast<const void*>(gSystemExitProcess),
                    reinterpret_cast<const void*>(&SavingExitProcess));
    gRedirected = true;
  }
  if (AddMessageHandler(&SaveOnSessionEnd, WM_QUERYENDSESSION)) gSessionThread = GetCurrentThreadId();
  AddMessageHandler(&SaveOnSessionEnd, WM_ENDSESSION);
}

void RemoveExitSaves() {
  if (gSessionThread) {
    RemoveMessageHandler(&SaveOnSessionEnd, 0, gSessionThread);
    gSessionThread = 0;
  }
  if (!gRedirected) return;
  gRedirected = false;
  PatchAllImports(ListLoadedModules(), reinterpret_cast<const void*>(&SavingExitProcess),
                  reinterpret_cast<const void*>(gSystemExitProcess));
}

}  // namespace palvetta
