#pragma once
// What the exception box's send and save do with the exception's report.

#include <windows.h>

#include <memory>

namespace palvetta {

class TISWException;

// Sends the complete report (with the screenshot when AppendScreenShot is on) as the
// exception's settings say, in the background with SendInBackgr; the exception keeps the
// thread of a background send and waits for it before the process ends.
void SendFromBox(const std::shared_ptr<TISWException>& exception, HWND parent);

// Saves the complete report into the file the user picks in the save dialog.
void SaveFromBox(const std::shared_ptr<TISWException>& exception, HWND parent);

}  // namespace palvetta
