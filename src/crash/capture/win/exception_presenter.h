#pragma once
// How an exception is shown and how the process ends after it: the exception object's
// show, restart and close actions. Each show setting shows its box, or the exception's
// assistant (the full box when the settings name no such assistant); the box's buttons
// decide through the exception object.

#include "crash/capture/exception_decision.h"

namespace palvetta {

class TISWException;
struct TExceptionActions;

// The actions for every exception object: showing, restarting, closing, the handler
// chain's user actions, the freeze box's answer, and sending and saving the report.
TExceptionActions PresenterActions();
// Installs them; called by the exception thread's start.
void InstallExceptionPresenter();

// The exception's facts for the decisions of exception_decision.h, its time now.
TDecisionFacts DecisionFactsOf(TISWException& exception);

// Carries the decision out, which the action handlers were told of and cannot change:
// restart and close do not return when they succeed.
void CarryOut(TISWException& exception, TAfterException decision);

}  // namespace palvetta
