#pragma once
// A message for the user whose lines name files: each line is shown whole, the window as
// wide as its widest line up to the screen's work area (beyond, the text scrolls). A
// message box breaks a line wider than its own width at a blank, and a path with blanks
// then reads as two. The text can be selected and copied.

#include <windows.h>

#include <string>

namespace palvetta {

enum TPathMessageKind { pmError, pmWarning };

// Modal over owner, which may be null; on top of other windows and brought to the front,
// as the reporter's messages are.
void ShowPathMessage(HWND owner, const std::u16string& text, TPathMessageKind kind);

}  // namespace palvetta
