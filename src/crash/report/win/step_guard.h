#pragma once
// Runs one step of the reporter's own work so that a fault inside it (an access
// violation, a C++ exception) ends that step and not the report: the caller learns that
// the step failed and where, and goes on with the next one. Guards nest. For the
// reporter's threads: the step may have left its locks held and its memory leaked.

#include <windows.h>

#include <cstdint>
#include <utility>

namespace palvetta {

// What a failed step left: the address of the fault, 0 for a C++ exception. With Record
// and Context set, a fault's record and context are copied there and Captured set.
struct TStepFault {
  uint64_t Address = 0;
  EXCEPTION_RECORD* Record = nullptr;
  CONTEXT* Context = nullptr;
  bool Captured = false;
};

using TGuardedStep = void (*)(void* context);
// True when the step ran to its end.
bool RunGuardedStep(TGuardedStep step, void* context, TStepFault* fault = nullptr) noexcept;

// Whether the calling thread runs a guarded step now: the exceptions it catches there are
// the reporter's own.
bool InsideGuardedStep() noexcept;

template <class TStep>
bool RunGuarded(TStep&& step, TStepFault* fault = nullptr) noexcept {
  return RunGuardedStep([](void* context) { (*static_cast<std::remove_reference_t<TStep>*>(context))(); },
                        const_cast<void*>(static_cast<const void*>(&step)), fault);
}

}  // namespace palvetta
