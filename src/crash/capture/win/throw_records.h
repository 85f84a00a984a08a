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
//
// While hidden-exception handlers are registered, an exception that ends in a handler
// (its object destroyed) is offered to them (ReportHandledException), unless it was
// reported already, a step of the reporter's own work caught it, or another exception is
// being processed.
//
// A throw while another exception is being handled on the thread (or of a
// std::nested_exception that holds another) notes that one as its inner exception, and
// its message while the object still lives; the inner record then stays as long as the
// outer one, since a report of the outer exception shows the inner one too.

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
inline constexpr size_t kThrowMessageBytes = 256;

struct TThrowRecord {
  // nullptr: a free entry; the record's own address once the object is gone but an outer
  // record still names this one.
  const void* volatile Object;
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
  const TThrowRecord* Inner;  // nullptr: none
  // what() of the object, noted once it became an inner exception (HasWhat: it is a
  // std::exception).
  volatile LONG MessageNoted;
  bool HasWhat;
  char Message[kThrowMessageBytes];
  // 1 while the object lives, and 2 more for each record whose inner exception it is.
  volatile LONG Holds;
  // The run time's destructor of the object when a hidden-exception handler was
  // registered at the throw: the run time then calls the records' own, which offers the
  // caught exception to those handlers before it destroys the object.
  void (*Destructor)(void*);
  // Set once the exception was reported: its end is no hidden exception any more.
  volatile LONG Reported;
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

// The record of a live object that becomes an inner exception of a report (it was being
// handled when the reported one came): its message is noted now, while the object lives.
const TThrowRecord* InnerThrowRecord(const void* object) noexcept;

// Marks the exception of the object as reported (see TThrowRecord::Reported).
void MarkThrowReported(const void* object) noexcept;

// The thrown object of a C++ exception that GCC's run time raised as a system exception
// (code 0x20474343, its first parameter the run time's unwind header); for a rethrown
// exception_ptr (std::rethrow_exception, std::rethrow_if_nested) the object it holds.
const void* ThrownObjectOfRecord(const EXCEPTION_RECORD& record) noexcept;

}  // namespace palvetta
