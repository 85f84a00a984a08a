#pragma once
// The exception box that shows an exception to the user: a raw window of the reporter's
// own class with a modal loop of its own, so that it works whatever state the program's
// windows are in. It runs on the thread that handles the exception.

#include <memory>

#include "crash/dialog/exception_box_layout.h"

namespace palvetta {

class TISWException;

// Shows the exception in the box of that form and runs the box's loop until it closes.
// Its buttons act through the exception object (continue, restart and close end the box
// through it). When the user asks for the report in the full or the detail box, the full
// box comes back with the report shown. beep sounds the error sound as the box appears.
// When no window can be made, nothing is shown.
void RunExceptionBox(const std::shared_ptr<TISWException>& exception, TBoxForm form, bool beep);

}  // namespace palvetta
