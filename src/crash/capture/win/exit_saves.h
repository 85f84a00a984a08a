#pragma once
// The process's ways out that do not pass the reporter's shut-down save the held and the
// waiting reports (held_reports.h) first: ExitProcess, redirected in the import tables of the modules
// loaded when they are installed (modules loaded later keep the system's), and the end
// of the Windows session, heard by the handler window (message_handlers.h) of the thread
// that installs them, the main thread.

namespace palvetta {

void InstallExitSaves();
void RemoveExitSaves();

}  // namespace palvetta
