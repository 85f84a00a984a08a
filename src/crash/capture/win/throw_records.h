#pragma once
// What the C++ run time's throw knew: every `throw` passes through the wrapped
// __cxa_throw (the capture library links with --wrap=__cxa_throw and
// --wrap=__cxa_free_exception), which notes the object's type, the thrower's context and
// a copy of the stack above the thrower in a fixed table keyed by the exception object;
// the entry goes when the run time frees the object. A hook that later sees the exception
// escape (the unhandled-exception filter, a window procedure's catch) finds it there and
// asks for its prepared stack, made from the copy then, so the report shows where it was
// thrown, not where it was caught. Most exceptions are caught and forgotten: the throw
// only copies, which keeps a throw's cost near the run time's own.

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <typeinfo>

#include "crash/stack/prepared_stack.h"

namespace palvetta {

inline constexpr size_t kThrowStackEntries = 96;
// The prepared stack looks this far above the throw: the innermost frames are the ones a
// report needs, and copying a deep stack on every throw would slow normal code.
inline constexpr size_t kThrowStackBytes = 32 * 1024;

struct TThrowRecord {
  const void* volatile Object;  // nullptr: a free entry
  const std::type_info* Type;
  DWORD ThreadId;
  CONTEXT Context;  // the thrower's, its instruction pointer just behind the throw's call
  bool HasContext;
  // The thrower's stack from Context.Rsp upwards as the throw found it: kThrowStackBytes,
  // or less near the stack's base.
  size_t StackBytes;
  alignas(16) uint8_t Stack[kThrowStackBytes];
  // Made from Stack by PrepareThrowStack on the first ask, then kept.
  mutable std::atomic<int> PreparedState;
  mutable size_t PreparedCount;
  mutable TPreparedEntry Prepared[kThrowStackEntries];  // outermost first
};

// Throws are noted only while recording is on (the reporter switches it on when enabled).
void SetThrowRecording(bool on) noexcept;

// The record of a live exception object; nullptr when the throw was not noted (recording
// off, or the table full). Valid while the object lives.
const TThrowRecord* FindThrowRecord(const void* object) noexcept;

// The stack as the throw found it, outermost first: the record's copy prepared (see
// PrepareStack) on the first call and kept in the record, which the result points into
// (valid while the object lives). Empty when the throw noted no context. No heap, no
// exceptions: hooks call it on the thread whose exception escaped.
std::span<const TPreparedEntry> PrepareThrowStack(const TThrowRecord& record) noexcept;

// The thrown object of a C++ exception that GCC's run time raised as a system exception
// (code 0x20474343, its first parameter the run time's unwind header); nullptr for a
// rethrown exception_ptr, whose header carries no object of its own.
const void* ThrownObjectOfRecord(const EXCEPTION_RECORD& record) noexcept;

}  // namespace palvetta
