#include <mutex>

#include "crash/report/win/exception_box_window.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {

namespace {
std::mutex gActionsLock;
TExceptionActions gActions;

// A copy, so that an action runs outside the lock (it may not return).
TExceptionActions InstalledActions() {
  std::lock_guard lock(gActionsLock);
  return gActions;
}

HWND OwnerOrBox(HWND parent) { return parent ? parent : FindExceptionBoxWnd(); }

// Ends the box: sent, so that it is gone before the process goes on or ends.
void CloseBox(HWND parent) {
  if (const HWND box = OwnerOrBox(parent)) SendMessageW(box, kBoxClose, 0, 0);
}

void ArrowCursor() { SetCursor(LoadCursorW(nullptr, IDC_ARROW)); }

}  // namespace

void SetExceptionActions(const TExceptionActions& actions) {
  std::lock_guard lock(gActionsLock);
  gActions = actions;
}

TExceptionActions GetExceptionActions() { return InstalledActions(); }

bool TISWException::RunActionHandlers(TExceptAction action, HWND parent) {
  const auto run = InstalledActions().RunActionHandlers;
  return run && run(action, OwnerOrBox(parent), shared_from_this());
}

void TISWException::Show() {
  if (const auto show = InstalledActions().Show) show(shared_from_this());
}

void TISWException::ShowBugReport(HWND parent) {
  if (const HWND box = OwnerOrBox(parent)) PostMessageW(box, kBoxShowDetails, 0, 0);
}

// Send, save and print hand the whole report to the delivery installed above; the
// handlers hear of each before (where one can do the delivery itself) and after.
void TISWException::SendBugReport(HWND parent) {
  if (RunActionHandlers(eaSendBugReport, parent)) return;
  if (GetAppendScreenShot()) GetScreenShot();
  if (const auto send = InstalledActions().SendReport) send(shared_from_this(), OwnerOrBox(parent));
  RunActionHandlers(eaSendBugReport3, parent);
  ArrowCursor();
}

void TISWException::SaveBugReport(HWND parent) {
  if (RunActionHandlers(eaSaveBugReport, parent)) return;
  if (const auto save = InstalledActions().SaveReport) save(shared_from_this(), OwnerOrBox(parent));
  RunActionHandlers(eaSaveBugReport3, parent);
  ArrowCursor();
}

void TISWException::PrintBugReport(HWND parent) {
  if (RunActionHandlers(eaPrintBugReport, parent)) return;
  if (const auto print = InstalledActions().PrintReport) print(shared_from_this(), OwnerOrBox(parent));
  RunActionHandlers(eaPrintBugReport3, parent);
  ArrowCursor();
}

void TISWException::ContinueApplication(HWND parent) {
  // Going on cannot be refused: the handlers only hear of it.
  RunActionHandlers(eaContinueApplication, parent);
  CloseBox(parent);
}

void TISWException::RestartApplication(HWND parent, bool askHandlers) {
  if (askHandlers && RunActionHandlers(eaRestartApplication, parent)) return;
  CloseBox(parent);
  if (const auto restart = InstalledActions().Restart) restart(shared_from_this());
}

void TISWException::CloseApplication(HWND parent, bool askHandlers) {
  if (askHandlers && RunActionHandlers(eaCloseApplication, parent)) return;
  CloseBox(parent);
  if (const auto close = InstalledActions().Close) close(shared_from_this());
}

}  // namespace palvetta
