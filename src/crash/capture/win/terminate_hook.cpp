/*
 * Reports std::terminate through a handler set with std::set_terminate. The handler builds a
 * caught exception that cannot go on, placed at its own position or at the pending exception's
 * throw, and then chains to the earlier handler.
 */
#include "crash/capture/win/terminate_hook.h"

#include <windows.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "crash/capture/win/caught_sink.h"
#include "crash/capture/win/current_exception.h"
#include "crash/capture/win/runtime_error_hooks.h"
#include "crash/process/stackward_exception.h"

namespace palvetta {
namespace {

constexpr char kTerminationMessage[] = "Abnormal program termination";

// Made at install, so the handler allocates nothing; null means not installed.
std::unique_ptr<BcbTermination> gTermination;
std::terminate_handler gPrevious = nullptr;

[[noreturn]] void OnTerminate() {
  CONTEXT here;
  RtlCaptureContext(&here);
  TCaughtException caught;
  caught.Object = gTermination.get();
  caught.ObjectType = &typeid(BcbTermination);
  caught.Source = esBcbAbnormalProgramTermination;
  caught.CanContinue = false;
  caught.Context = &here;
  caught.Address = reinterpret_cast<const void*>(here.Rip);
  // Where the exception being handled (a noexcept violation's) was thrown, if any.
  ApplyThrowRecord(caught, FindThrowRecord(CurrentExceptionObject()));
  // Prevents a second report when the abort below reaches the abort hooks on the same thread.
  if (ClaimEndReport()) PassCaughtException(caught);
  if (gPrevious) gPrevious();
  std::abort();
}

}  // namespace

void InstallTerminateHook() {
  if (gTermination) return;
  gTermination = std::make_unique<BcbTermination>(kTerminationMessage);
  gPrevious = std::set_terminate(OnTerminate);
}

void RemoveTerminateHook() noexcept {
  if (!gTermination) return;
  std::set_terminate(gPrevious);
  gPrevious = nullptr;
  gTermination.reset();
}

}  // namespace palvetta
