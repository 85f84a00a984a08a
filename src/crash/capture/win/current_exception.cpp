#include "crash/capture/win/current_exception.h"

#include <cxxabi.h>

#include <cstring>
#include <exception>

#include "crash/capture/win/caught_sink.h"

namespace palvetta {

const void* CurrentExceptionObject() noexcept {
  // libstdc++'s exception_ptr holds nothing but the pointer to the object.
  static_assert(sizeof(std::exception_ptr) == sizeof(void*));
  const std::exception_ptr current = std::current_exception();
  const void* object = nullptr;
  std::memcpy(&object, &current, sizeof object);
  return object;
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

}  // namespace palvetta
