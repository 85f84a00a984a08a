#pragma once
// The C++ exception being handled right now (inside a catch block, or in std::terminate):
// its object and type, and what its throw noted, for the hooks that catch exceptions in
// the program's own code.

#include <windows.h>

#include <typeinfo>

#include "crash/capture/win/caught_exception.h"
#include "crash/capture/win/throw_records.h"
#include "crash/process/crash_types.h"

namespace palvetta {

// The object of the exception being handled; nullptr when there is none.
const void* CurrentExceptionObject() noexcept;

// The object a std::nested_exception within the object holds; nullptr when the object is
// none or holds nothing.
const void* NestedExceptionObject(const void* object, const std::type_info* type) noexcept;

// Points caught's address, context and prepared stack at what the throw noted; false
// (caught unchanged) when it noted no context.
bool ApplyThrowRecord(TCaughtException& caught, const TThrowRecord* thrown) noexcept;

// Hands the exception being handled to the reporter; called inside the catch block. The
// program's window procedures and queued UI calls report with source
// esApplicationHandleException as continuable; the program's last catch as not.
void ReportCurrentException(TExceptSource source, bool canContinue) noexcept;

// Offers an exception whose handler is done with it to the hidden-exception handlers
// (type etHidden, source esHidden), at its throw; nothing when a step of the reporter's
// own work caught it, or while another exception is being processed.
void ReportHandledException(const TThrowRecord& record, const void* object) noexcept;

}  // namespace palvetta
