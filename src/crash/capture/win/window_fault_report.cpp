/*
 * Reports faults raised inside the reporter's own window procedures as manual, continuable
 * exceptions. The installed callback builds a caught-exception record from the fault's OS record
 * and context, or from the C++ exception being handled when the fault has no record, and passes it
 * to HandleReporterFault.
 */
#include "crash/capture/win/window_fault_report.h"

#include <cxxabi.h>

#include "crash/capture/win/caught_exception.h"
#include "crash/capture/win/current_exception.h"
#include "crash/capture/win/throw_records.h"
#include "crash/process/os_exceptions.h"
#include "crash/report/win/window_faults.h"

namespace palvetta {
namespace {

void ReportOwnWindowFault(const TWindowFault& fault) noexcept {
  TCaughtException caught;
  caught.Source = esManual;
  caught.CanContinue = true;
  // Declared outside the branch so that caught.Context still points at live storage when
  // HandleReporterFault reads it.
  CONTEXT here;
  if (fault.Record) {
    caught.ObjectType = &OsExceptionClass(fault.Record->ExceptionCode);
    caught.Address = fault.Record->ExceptionAddress;
    caught.Record = fault.Record;
    caught.Context = fault.Context;
  } else {
    // Inside the catch block: the C++ exception being handled, traced from its throw.
    RtlCaptureContext(&here);
    caught.Object = CurrentExceptionObject();
    caught.ObjectType = abi::__cxa_current_exception_type();
    caught.Context = &here;
    caught.Address = reinterpret_cast<const void*>(here.Rip);
    // Fills in where the object was thrown, when a throw record for this object was kept.
    ApplyThrowRecord(caught, FindThrowRecord(caught.Object));
  }
  HandleReporterFault(caught);
}

}  // namespace

void InstallWindowFaultReport() noexcept { SetWindowFaultReport(&ReportOwnWindowFault); }
void RemoveWindowFaultReport() noexcept { SetWindowFaultReport(nullptr); }

}  // namespace palvetta
