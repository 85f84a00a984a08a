#pragma once
// How an exception is shown and how the process ends after it: the exception object's
// show, restart and close actions. Until the full exception dialog exists every show
// setting but "nothing" shows the simple box.

#include "crash/dialog/win/exception_box.h"

namespace palvetta {

class TISWException;

// Installs the actions for every exception object; called by the exception thread's
// start.
void InstallExceptionPresenter();

// What the box's closing means for the exception: the settings' automatic close, restart
// or continue as the box's default when due, else the box's own decision (continue when
// the exception allows it, else close).
TBoxDecision DecisionAfterBox(TISWException& exception, TBoxDecision boxDecision);

}  // namespace palvetta
