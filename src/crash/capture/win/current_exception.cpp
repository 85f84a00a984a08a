#include "crash/capture/win/current_exception.h"

#include <cxxabi.h>

#include <cstring>
#include <exception>

#include "crash/capture/win/caught_sink.h"
#include "crash/capture/win/exception_thread.h"
#include "crash/report/win/step_guard.h"

namespace palvetta {

namespace {

const void* ObjectOf(const std::exception_ptr& pointer) noexcept {
  // libstdc++'s exception_ptr holds nothing but the pointer to the object.
  static_assert(sizeof(std::exception_ptr) == sizeof(void*));
  const void* object = nullptr;
  std::memcpy(&object, &pointer, sizeof object);
  return object;
}

}  // namespace

const void* CurrentExceptionObject() noexcept { return ObjectOf(std::current_exception()); }

const void* NestedExceptionObject(const void* object, const std::type_info* type) noexcept {
  if (!object || !type) return nullptr;
  // The run time's own catch test finds the base class part.
  void* adjusted = const_cast<void*>(object);
  if (!typeid(std::nested_exception).__do_catch(type, &adjusted, 1)) return nullptr;
  return ObjectOf(static_cast<const std::nested_exception*>(adjusted)->nested_ptr());
}

bool ApplyThrowRecord(TCaughtException& caught, const TThrowRecord* thrown) noexcept {
  if (!thrown || !thrown->HasContext) return false;
  caught.Context = &thrown->Context;
  caught.Address = reinterpret_cast<const void*>(thrown->Context.Rip);
  const std::span<const TPreparedEntry> prepared = PrepareThrowStack(*thrown);
  caught.PreparedStack = prepared.data();
  caught.PreparedCount = prepared.size();
  return true;
}

void ReportCurrentException(TExceptSource source, bool canContinue) noexcept {
  CONTEXT here;
  RtlCaptureContext(&here);
  TCaughtException caught;
  caught.Object = CurrentExceptionObject();
  caught.ObjectType = abi::__cxa_current_exception_type();
  caught.Source = source;
  caught.CanContinue = canContinue;
  caught.Context = &here;
  caught.Address = reinterpret_cast<const void*>(here.Rip);
  ApplyThrowRecord(caught, FindThrowRecord(caught.Object));
  PassCaughtException(caught);
}

void ReportHandledException(const TThrowRecord& record, const void* object) noexcept {
  // While an exception is processed the reporter's own threads (the report's completion,
  // a send) catch exceptions of their own, and the exception thread may be waiting for
  // one of them: an offer would wait for it in turn.
  if (InsideGuardedStep() || ExceptionThreadBusy()) return;
  CONTEXT here;
  RtlCaptureContext(&here);
  TCaughtException caught;
  caught.Type = etHidden;
  caught.Object = object;
  caught.ObjectType = record.Type;
  caught.Source = esHidden;
  caught.CanContinue = true;
  caught.Context = &here;
  caught.Address = reinterpret_cast<const void*>(here.Rip);
  ApplyThrowRecord(caught, &record);
  PassCaughtException(caught);
}

}  // namespace palvetta
