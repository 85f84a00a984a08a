#include "crash/capture/win/throw_records.h"

#include <unwind.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>

#include "crash/capture/win/current_exception.h"
#include "crash/capture/win/frame_unwind.h"
#include "crash/capture/win/handler_registry.h"
#include "crash/disasm/win/safe_memory.h"
#include "crash/process/exception_class.h"
#include "crash/stack/win/copied_stack.h"
#include "crash/stack/win/thread_stack.h"

namespace palvetta {
namespace {

// A record lives from the throw until the run time frees the object: exceptions in flight
// and those being handled, one or two per thread in a catch, seldom more (this program
// keeps no exception_ptr). Past the table's end a throw goes unnoted and its report shows
// the catch instead. A record is mostly its stack copy, so the table is about 1.1 MiB of
// zeroed memory, of which only the records ever used are touched.
constexpr size_t kRecordCount = 32;

enum : int { kNotPrepared, kPreparing, kPrepared };
// How long a second asker waits for a prepared stack another thread is making.
constexpr int kPreparedWaitMs = 1000;

TThrowRecord gRecords[kRecordCount];
std::atomic<bool> gRecording{false};

std::atomic<const void*>& ObjectSlot(TThrowRecord& record) noexcept {
  return *reinterpret_cast<std::atomic<const void*>*>(const_cast<const void**>(&record.Object));
}

TThrowRecord* ClaimRecord(const void* object) noexcept {
  for (TThrowRecord& record : gRecords) {
    const void* expected = nullptr;
    if (ObjectSlot(record).compare_exchange_strong(expected, object)) {
      record.Inner = nullptr;
      record.MessageNoted = 0;
      record.HasWhat = false;
      record.Message[0] = '\0';
      record.Holds = 1;
      record.Destructor = nullptr;
      record.Reported = 0;
      return &record;
    }
  }
  return nullptr;
}

TThrowRecord* RecordOf(const void* object) noexcept {
  if (!object) return nullptr;
  for (TThrowRecord& record : gRecords) {
    if (record.Object == object) return &record;
  }
  return nullptr;
}

// Takes amount off the record's holds; the record whose last hold goes is free again,
// and lets go of its own inner one.
void Drop(TThrowRecord* record, LONG amount) noexcept {
  while (record && InterlockedExchangeAdd(&record->Holds, -amount) == amount) {
    TThrowRecord* inner = const_cast<TThrowRecord*>(record->Inner);
    record->Inner = nullptr;
    ObjectSlot(*record).store(nullptr);
    record = inner;
    amount = 2;
  }
}

void NoteMessage(TThrowRecord& record, const void* object) noexcept {
  if (InterlockedCompareExchange(&record.MessageNoted, 1, 0) != 0) return;
  const std::exception* exception = AsStdException(object, record.Type);
  const char* what = exception ? exception->what() : nullptr;
  if (what) {
    size_t length = 0;
    while (length + 1 < kThrowMessageBytes && what[length]) ++length;
    std::memcpy(record.Message, what, length);
    record.Message[length] = '\0';
  }
  record.HasWhat = exception != nullptr;
}

// The exception this one stands in front of: the one it nests, else the one being
// handled on this thread while it is thrown.
void NoteInner(TThrowRecord& record, const void* object, const std::type_info* type) noexcept {
  const void* inner = NestedExceptionObject(object, type);
  if (!inner) inner = CurrentExceptionObject();
  if (!inner || inner == object) return;
  TThrowRecord* innerRecord = RecordOf(inner);
  if (!innerRecord) return;
  NoteMessage(*innerRecord, inner);
  InterlockedExchangeAdd(&innerRecord->Holds, 2);
  record.Inner = innerRecord;
}

__attribute__((noinline)) TThrowRecord* NoteThrow(const void* object, const std::type_info* type) noexcept {
  TThrowRecord* record = ClaimRecord(object);
  if (!record) return nullptr;
  record->Type = type;
  record->ThreadId = GetCurrentThreadId();
  record->HasContext = false;
  record->StackBytes = 0;
  record->PreparedCount = 0;
  record->PreparedState.store(kNotPrepared, std::memory_order_relaxed);
  NoteInner(*record, object, type);
  // Two frames up: from here through the wrapped throw into the thrower.
  CONTEXT& context = record->Context;
  RtlCaptureContext(&context);
  if (!UnwindFrames(context, 2)) return record;
  record->HasContext = true;
  record->StackBytes = CopyCurrentStack(context.Rsp, record->Stack);
  return record;
}

// The run time's call when the object's last handler (or last exception_ptr) is done
// with it, standing in for the object's destructor.
void DestroyHandledObject(void* object) {
  TThrowRecord* record = RecordOf(object);
  if (!record) return;  // not reached: the record goes only with the object's memory
  void (*const destructor)(void*) = record->Destructor;
  if (!record->Reported && HiddenHandlersRegistered()) ReportHandledException(*record, object);
  if (destructor) destructor(object);
}

void ForgetThrow(const void* object) noexcept {
  TThrowRecord* record = RecordOf(object);
  if (!record) return;
  // The object's address may serve a new exception at once: the record must no longer
  // be found by it, even while an outer record keeps it.
  ObjectSlot(*record).store(record);
  Drop(record, 1);
}

constexpr uint64_t kGccPrimaryClass = 0x474e5543432b2b00;    // "GNUCC++\0"
constexpr uint64_t kGccDependentClass = 0x474e5543432b2b01;  // "GNUCC++\1"
// A dependent exception's header (a rethrown exception_ptr's) starts with the pointer to
// the object; its unwind header is its last field, this far in.
constexpr size_t kDependentUnwindHeaderOffset = 80;

}  // namespace

void SetThrowRecording(bool on) noexcept { gRecording.store(on); }

const TThrowRecord* FindThrowRecord(const void* object) noexcept { return RecordOf(object); }

const TThrowRecord* InnerThrowRecord(const void* object) noexcept {
  TThrowRecord* record = RecordOf(object);
  if (record) NoteMessage(*record, object);
  return record;
}

std::span<const TPreparedEntry> PrepareThrowStack(const TThrowRecord& record) noexcept {
  if (!record.HasContext) return {};
  int state = kNotPrepared;
  if (record.PreparedState.compare_exchange_strong(state, kPreparing)) {
    record.PreparedCount = PrepareCopiedStack(record.Context.Rsp, {record.Stack, record.StackBytes},
                                              record.Context.Rbp, record.Prepared);
    record.PreparedState.store(kPrepared);
  }
  // The same object escaping on two threads at once (one exception_ptr rethrown on both):
  // the second waits for the first's result.
  for (int waited = 0; record.PreparedState.load() != kPrepared; ++waited) {
    if (waited == kPreparedWaitMs) return {};
    Sleep(1);
  }
  return {record.Prepared, record.PreparedCount};
}

void MarkThrowReported(const void* object) noexcept {
  if (TThrowRecord* record = RecordOf(object)) InterlockedExchange(&record->Reported, 1);
}

const void* ThrownObjectOfRecord(const EXCEPTION_RECORD& record) noexcept {
  if (record.NumberParameters < 1) return nullptr;
  const auto* header = reinterpret_cast<const _Unwind_Exception*>(record.ExceptionInformation[0]);
  uint64_t exceptionClass = 0;
  if (!header || !SafeReadMemory(reinterpret_cast<uintptr_t>(header), &exceptionClass, sizeof exceptionClass, nullptr)) {
    return nullptr;
  }
  // The run time keeps the thrown object right behind its unwind header.
  if (exceptionClass == kGccPrimaryClass) return header + 1;
  if (exceptionClass != kGccDependentClass) return nullptr;
  const void* object = nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(header) - kDependentUnwindHeaderOffset;
  return SafeReadMemory(start, &object, sizeof object, nullptr) ? object : nullptr;
}

}  // namespace palvetta

// The run time's own entries, reached through the linker's --wrap.
extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));
void __real___cxa_free_exception(void* object) noexcept;

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  if (palvetta::gRecording.load(std::memory_order_relaxed)) {
    palvetta::TThrowRecord* record = palvetta::NoteThrow(object, type);
    if (record && palvetta::HiddenHandlersRegistered()) {
      record->Destructor = destructor;
      destructor = &palvetta::DestroyHandledObject;
    }
  }
  __real___cxa_throw(object, type, destructor);
}

void __wrap___cxa_free_exception(void* object) noexcept {
  palvetta::ForgetThrow(object);
  __real___cxa_free_exception(object);
}
}
