#pragma once
// What the C++ run time's throw knew: every `throw` passes through the wrapped
// __cxa_throw (the capture library links with --wrap=__cxa_throw and
// --wrap=__cxa_free_exception), which notes the object's type, the thrower's context and
// a prepared stack in a fixed table keyed by the exception object; the entry goes when
// the run time frees the object. A hook that later sees the exception escape (the
// unhandled-exception filter, a window procedure's catch) finds it there, so the report
// shows where it was thrown, not where it was caught.

#include <windows.h>

#include <cstddef>
#include <typeinfo>

#include "crash/stack/prepared_stack.h"

namespace palvetta {

inline constexpr size_t kThrowStackEntries = 96;

struct TThrowRecord {
  const void* volatile Object;  // nullptr: a free entry
  const std::type_info* Type;
  DWORD ThreadId;
  CONTEXT Context;  // the thrower's, its instruction pointer just behind the throw's call
  bool HasContext;
  size_t PreparedCount;
  TPreparedEntry Prepared[kThrowStackEntries];  // outermost first
};

// Throws are noted only while recording is on (the reporter switches it on when enabled).
void SetThrowRecording(bool on) noexcept;

// The record of a live exception object; nullptr when the throw was not noted (recording
// off, or the table full). Valid while the object lives.
const TThrowRecord* FindThrowRecord(const void* object) noexcept;

// The thrown object of a C++ exception that GCC's run time raised as a system exception
// (code 0x20474343, its first parameter the run time's unwind header); nullptr for a
// rethrown exception_ptr, whose header carries no object of its own.
const void* ThrownObjectOfRecord(const EXCEPTION_RECORD& record) noexcept;

}  // namespace palvetta
