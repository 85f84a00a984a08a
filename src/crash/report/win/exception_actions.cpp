#include <mutex>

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
}  // namespace

void SetExceptionActions(const TExceptionActions& actions) {
  std::lock_guard lock(gActionsLock);
  gActions = actions;
}

void TISWException::Show() {
  if (const auto show = InstalledActions().Show) show(shared_from_this());
}

void TISWException::RestartApplication() {
  if (const auto restart = InstalledActions().Restart) restart(shared_from_this());
}

void TISWException::CloseApplication() {
  if (const auto close = InstalledActions().Close) close(shared_from_this());
}

}  // namespace palvetta
