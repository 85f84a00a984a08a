#pragma once
// What the exception box's send and save, and the automatic send, do with the
// exception's report.

#include <windows.h>

#include <memory>
#include <string>

namespace palvetta {

class TISWException;

// Sends the complete report (with the screenshot when AppendScreenShot is on) as the
// exception's settings say, in the background with SendInBackgr; the exception keeps the
// thread of a background send and waits for it before the process ends.
void SendFromBox(const std::shared_ptr<TISWException>& exception, HWND parent);

// The automatic send once the report is complete (AutoSend): in the background, hidden
// while kSilentAutoSend holds, the thread kept as above; the action handlers hear of it
// before (one may send it itself) and after.
void SendAutomatically(const std::shared_ptr<TISWException>& exception, const std::u16string& report);

// Saves the complete report into the file the user picks in the save dialog; when that
// file cannot be written, tells the user where the report went instead, or that it went
// nowhere and where the save tried.
void SaveFromBox(const std::shared_ptr<TISWException>& exception, HWND parent);

}  // namespace palvetta
