#include "crash/capture/win/unhandled_filter.h"

#include "crash/capture/win/caught_sink.h"
#include "crash/capture/win/current_exception.h"
#include "crash/process/os_exceptions.h"
#include "crash/process/win/process_start.h"

namespace palvetta {
namespace {

bool gInstalled = false;
LPTOP_LEVEL_EXCEPTION_FILTER gPrevious = nullptr;

LONG WINAPI UnhandledFilter(EXCEPTION_POINTERS* pointers) {
  const bool mainThread = GetCurrentThreadId() == MainThreadId();
  const DWORD code = pointers->ExceptionRecord->ExceptionCode;
  if (!PassCaughtException(CaughtFromUnhandled(*pointers, mainThread))) {
    return gPrevious ? gPrevious(pointers) : EXCEPTION_CONTINUE_SEARCH;
  }
  if (!mainThread) ExitThread(code);
  // The flow closes or restarts on a main thread's crash; should it come back, the
  // system ends the process with the exception's code.
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

TCaughtException CaughtFromUnhandled(const EXCEPTION_POINTERS& pointers, bool mainThread) noexcept {
  const EXCEPTION_RECORD& record = *pointers.ExceptionRecord;
  TCaughtException caught;
  caught.Source = esUnhandledFilter;
  caught.CanContinue = !mainThread;
  caught.Address = record.ExceptionAddress;
  caught.Context = pointers.ContextRecord;
  if (record.ExceptionCode != kGccCxxExceptionCode) {
    caught.Record = &record;
    caught.ObjectType = &OsExceptionClass(record.ExceptionCode);
    return caught;
  }
  // The system record only tells that the run time gave up; where the exception came
  // from is what its throw noted.
  caught.Object = ThrownObjectOfRecord(record);
  if (const TThrowRecord* thrown = FindThrowRecord(caught.Object)) {
    caught.ObjectType = thrown->Type;
    ApplyThrowRecord(caught, thrown);
  }
  return caught;
}

void InstallUnhandledFilter() noexcept {
  if (gInstalled) return;
  gPrevious = SetUnhandledExceptionFilter(UnhandledFilter);
  gInstalled = true;
}

void RemoveUnhandledFilter() noexcept {
  if (!gInstalled) return;
  SetUnhandledExceptionFilter(gPrevious);
  gPrevious = nullptr;
  gInstalled = false;
}

}  // namespace palvetta
