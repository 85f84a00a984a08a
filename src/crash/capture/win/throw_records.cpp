#include "crash/capture/win/throw_records.h"

#include <unwind.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "crash/disasm/win/safe_memory.h"
#include "crash/stack/win/copied_stack.h"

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

TThrowRecord* ClaimRecord(const void* object) noexcept {
  for (TThrowRecord& record : gRecords) {
    const void* expected = nullptr;
    auto* slot = reinterpret_cast<std::atomic<const void*>*>(const_cast<const void**>(&record.Object));
    if (slot->compare_exchange_strong(expected, object)) return &record;
  }
  return nullptr;
}

// Moves the context up by frames; false when a frame has no unwind data.
bool UnwindFrames(CONTEXT& context, int frames) noexcept {
  for (int i = 0; i < frames; ++i) {
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    if (!function) return false;
    void* handlerData = nullptr;
    DWORD64 establisher = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher,
                     nullptr);
  }
  return true;
}

__attribute__((noinline)) void NoteThrow(const void* object, const std::type_info* type) noexcept {
  TThrowRecord* record = ClaimRecord(object);
  if (!record) return;
  record->Type = type;
  record->ThreadId = GetCurrentThreadId();
  record->HasContext = false;
  record->StackBytes = 0;
  record->PreparedCount = 0;
  record->PreparedState.store(kNotPrepared, std::memory_order_relaxed);
  // Two frames up: from here through the wrapped throw into the thrower.
  CONTEXT& context = record->Context;
  RtlCaptureContext(&context);
  if (!UnwindFrames(context, 2)) return;
  record->HasContext = true;
  record->StackBytes = CopyCurrentStack(context.Rsp, record->Stack);
}

void ForgetThrow(const void* object) noexcept {
  if (!object) return;
  for (TThrowRecord& record : gRecords) {
    if (record.Object == object) {
      reinterpret_cast<std::atomic<const void*>*>(const_cast<const void**>(&record.Object))->store(nullptr);
      return;
    }
  }
}

constexpr uint64_t kGccPrimaryClass = 0x474e5543432b2b00;  // "GNUCC++\0"

}  // namespace

void SetThrowRecording(bool on) noexcept { gRecording.store(on); }

const TThrowRecord* FindThrowRecord(const void* object) noexcept {
  if (!object) return nullptr;
  for (const TThrowRecord& record : gRecords) {
    if (record.Object == object) return &record;
  }
  return nullptr;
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

const void* ThrownObjectOfRecord(const EXCEPTION_RECORD& record) noexcept {
  if (record.NumberParameters < 1) return nullptr;
  const auto* header = reinterpret_cast<const _Unwind_Exception*>(record.ExceptionInformation[0]);
  uint64_t exceptionClass = 0;
  if (!header || !SafeReadMemory(reinterpret_cast<uintptr_t>(header), &exceptionClass, sizeof exceptionClass, nullptr)) {
    return nullptr;
  }
  // The run time keeps the thrown object right behind its unwind header.
  return exceptionClass == kGccPrimaryClass ? header + 1 : nullptr;
}

}  // namespace palvetta

// The run time's own entries, reached through the linker's --wrap.
extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));
void __real___cxa_free_exception(void* object) noexcept;

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
  if (palvetta::gRecording.load(std::memory_order_relaxed)) palvetta::NoteThrow(object, type);
  __real___cxa_throw(object, type, destructor);
}

void __wrap___cxa_free_exception(void* object) noexcept {
  palvetta::ForgetThrow(object);
  __real___cxa_free_exception(object);
}
}
