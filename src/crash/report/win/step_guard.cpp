#include "crash/report/win/step_guard.h"

#include <windows.h>

#include <mutex>

namespace palvetta {

namespace {

// The innermost guard of a thread, in a TLS slot: the handler runs on any faulting
// thread, where a thread_local's first use would allocate.
struct TGuardFrame {
  CONTEXT Resume;
  TGuardFrame* Outer;
  TStepFault* Fault;  // where the fault's record and context go, if anywhere
  volatile bool Faulted;
  volatile uint64_t FaultAddress;
};

DWORD gGuardSlot = TLS_OUT_OF_INDEXES;

// Faults only: the C++ run time's throws, thread naming and debug output pass by (their
// codes have no error severity).
bool IsFault(DWORD code) noexcept { return (code & 0xC0000000u) == 0xC0000000u; }

LONG CALLBACK GuardHandler(EXCEPTION_POINTERS* info) {
  if (gGuardSlot == TLS_OUT_OF_INDEXES || !IsFault(info->ExceptionRecord->ExceptionCode)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  auto* frame = static_cast<TGuardFrame*>(TlsGetValue(gGuardSlot));
  if (!frame || frame->Faulted) return EXCEPTION_CONTINUE_SEARCH;
  frame->Faulted = true;
  frame->FaultAddress = reinterpret_cast<uint64_t>(info->ExceptionRecord->ExceptionAddress);
  if (TStepFault* fault = frame->Fault; fault && fault->Record && fault->Context) {
    *fault->Record = *info->ExceptionRecord;
    fault->Record->ExceptionRecord = nullptr;
    *fault->Context = *info->ContextRecord;
    fault->Captured = true;
  }
  *info->ContextRecord = frame->Resume;
  return EXCEPTION_CONTINUE_EXECUTION;
}

bool InstallGuardHandler() noexcept {
  static std::once_flag once;
  std::call_once(once, [] {
    gGuardSlot = TlsAlloc();
    if (gGuardSlot != TLS_OUT_OF_INDEXES) AddVectoredExceptionHandler(1, GuardHandler);
  });
  return gGuardSlot != TLS_OUT_OF_INDEXES;
}

void RunStep(TGuardedStep step, void* context, TGuardFrame& frame) {
  try {
    step(context);
  } catch (...) {
    frame.Faulted = true;
    frame.FaultAddress = 0;
  }
}

}  // namespace

bool InsideGuardedStep() noexcept {
  return gGuardSlot != TLS_OUT_OF_INDEXES && TlsGetValue(gGuardSlot) != nullptr;
}

// Not inlined: the resume context is taken in this function's own frame, which stays
// intact below the faulting step.
[[gnu::noinline]] bool RunGuardedStep(TGuardedStep step, void* context, TStepFault* fault) noexcept {
  if (!InstallGuardHandler()) {
    // Without a slot only C++ exceptions are caught.
    TGuardFrame frame{};
    RunStep(step, context, frame);
    if (frame.Faulted && fault) fault->Address = 0;
    return !frame.Faulted;
  }
  TGuardFrame storage{};
  // Read from memory after the resume: registers hold what they held at the capture.
  TGuardFrame* volatile frame = &storage;
  frame->Outer = static_cast<TGuardFrame*>(TlsGetValue(gGuardSlot));
  frame->Fault = fault;
  RtlCaptureContext(&frame->Resume);
  // A fault resumes here with Faulted set.
  if (!frame->Faulted) {
    TlsSetValue(gGuardSlot, frame);
    RunStep(step, context, *frame);
  }
  TlsSetValue(gGuardSlot, frame->Outer);
  const bool ok = !frame->Faulted;
  if (!ok && fault) fault->Address = frame->FaultAddress;
  return ok;
}

}  // namespace palvetta
