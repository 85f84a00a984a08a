#pragma once
// The exception box that shows an exception to the user: a raw window of the reporter's
// own class with a modal loop of its own, so that it works whatever state the program's
// windows are in. It runs on the thread that handles the exception.

#include <string_view>

namespace palvetta {

// What the user chose: the caller continues, restarts or closes the application.
enum TBoxDecision { bdContinue, bdRestart, bdClose };

// The simple box: a message-box look with the message, the title and one OK button
// (okCaption, "&" marking its access key). OK, Enter, Escape and the title bar's close
// button all decide the same: continue when the exception allows it, else close. Ctrl+C
// puts the message on the clipboard. beep sounds the error sound as the box appears.
// When no window can be made, the decision is taken as if OK were pressed.
TBoxDecision RunSimpleBox(std::u16string_view text, std::u16string_view title, bool canContinue, bool beep,
                          std::u16string_view okCaption = u"&OK");

}  // namespace palvetta
