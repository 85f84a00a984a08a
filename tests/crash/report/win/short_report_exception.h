#pragma once
// The exception object of a standard exception on the calling thread, with the shipped
// settings, its report kept short: no other threads, no disassembly.

#include <windows.h>

#include <exception>
#include <memory>
#include <typeinfo>

#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"

namespace palvetta {

inline std::shared_ptr<TISWException> ShortReportException(const std::exception& object,
                                                           TExceptType type = etNormal) {
  TExceptionFacts facts;
  facts.Type = type;
  facts.Object = &object;
  facts.ObjectType = &typeid(object);
  facts.CrashedThreadId = GetCurrentThreadId();
  facts.MainThreadId = GetCurrentThreadId();
  const auto exception = CreateSWException(facts, MainModuleSettings(0));
  exception->SetListThreads(false);
  exception->SetShowDisAsm(false);
  return exception;
}

}  // namespace palvetta
