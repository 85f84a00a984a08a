#pragma once
// How an exception is shown and how the process ends after it: the exception object's
// show, restart and close actions. Until the full exception dialog exists every show
// setting but "nothing" shows the simple box.

#include "crash/capture/exception_decision.h"

namespace palvetta {

class TISWException;
struct TExceptionActions;

// The actions for every exception object: showing, restarting, closing, the handler
// chain's user actions and the freeze box's answer.
TExceptionActions PresenterActions();
// Installs them; called by the exception thread's start.
void InstallExceptionPresenter();

// The exception's facts for the decisions of exception_decision.h, its time now.
TDecisionFacts DecisionFactsOf(TISWException& exception);

// Carries the decision out: restart and close do not return when they succeed.
void CarryOut(TISWException& exception, TAfterException decision);

}  // namespace palvetta
