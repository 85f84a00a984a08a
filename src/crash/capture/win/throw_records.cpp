#include "crash/capture/win/throw_records.h"

#include <unwind.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>

#include "crash/capture/win/current_exception.h"
#include "crash/disasm/win/safe_memory.h"
#include "crash/process/exception_class.h"
#include "crash/stack/win/thread_stack.h"

namespace palvetta {
namespace {

constexpr size_t kRecordCount = 48;
// The prepared stack looks this far above the throw: the innermost frames are the ones
// a report needs, and scanning a deep stack on every throw would slow normal code.
constexpr uint64_t kScannedStackBytes = 32 * 1024;

TThrowRecord gRecords[kRecordCount];
std::atomic<bool> gRecording{false};

// Which values point into code, remembering the regions the system named, code or not: a
// throw's stack holds mostly a few kinds of values (stack addresses, a handful of code
// modules), so a few regions answer nearly every question without asking the system.
class TRememberingCodeRanges final : public ICodeRanges {
 public:
  bool IsCode(uint64_t address) const noexcept override {
    for (size_t i = 0; i < FCount; ++i) {
      if (address - FRegions[i].Begin < FRegions[i].Size) return FRegions[i].Code;
    }
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info) != sizeof info) return false;
    constexpr DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const bool code = info.State == MEM_COMMIT && info.Type == MEM_IMAGE && (info.Protect & executable) != 0;
    if (FCount < kRegions) {
      FRegions[FCount++] = {reinterpret_cast<uint64_t>(info.BaseAddress), info.RegionSize, code};
    }
    return code;
  }

  // Whether [address, address + count) lies in one readable code region noted before.
  bool InKnownCode(uint64_t address, size_t count) const noexcept {
    for (size_t i = 0; i < FCount; ++i) {
      const uint64_t offset = address - FRegions[i].Begin;
      if (FRegions[i].Code && offset < FRegions[i].Size && FRegions[i].Size - offset >= count) return true;
    }
    return false;
  }

 private:
  struct TRegion {
    uint64_t Begin;
    uint64_t Size;
    bool Code;
  };
  static constexpr size_t kRegions = 16;
  mutable TRegion FRegions[kRegions] = {};
  mutable size_t FCount = 0;
};

// Reads the throwing thread's own stack and known code directly; anything else through
// the fault-free reader.
class TThrowStackReader final : public IMemoryReader {
 public:
  TThrowStackReader(uint64_t stackLow, uint64_t stackHigh, const TRememberingCodeRanges& code) noexcept
      : FLow(stackLow), FHigh(stackHigh), FCode(code) {}
  bool Read(uint64_t address, void* out, size_t count) const noexcept override {
    const bool onStack = address >= FLow && address < FHigh && FHigh - address >= count;
    if (onStack || FCode.InKnownCode(address, count)) {
      std::memcpy(out, reinterpret_cast<const void*>(address), count);
      return true;
    }
    return SafeReadMemory(static_cast<uintptr_t>(address), out, count, nullptr);
  }

 private:
  uint64_t FLow;
  uint64_t FHigh;
  const TRememberingCodeRanges& FCode;
};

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
  record->PreparedCount = 0;
  record->HasContext = false;
  NoteInner(*record, object, type);
  // Two frames up: from here through the wrapped throw into the thrower.
  CONTEXT& context = record->Context;
  RtlCaptureContext(&context);
  if (!UnwindFrames(context, 2)) return;
  record->HasContext = true;
  const uint64_t stackBase = ThreadStackBase(GetCurrentThread());
  const uint64_t low = context.Rsp;
  if (stackBase <= low) return;
  const uint64_t high = stackBase - low > kScannedStackBytes ? low + kScannedStackBytes : stackBase;
  const TRememberingCodeRanges code{};
  const TThrowStackReader reader(low, stackBase, code);
  record->PreparedCount = PrepareStack(reader, code, context.Rbp, low, high, 0, false, record->Prepared);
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
  if (palvetta::gRecording.load(std::memory_order_relaxed)) palvetta::NoteThrow(object, type);
  __real___cxa_throw(object, type, destructor);
}

void __wrap___cxa_free_exception(void* object) noexcept {
  palvetta::ForgetThrow(object);
  __real___cxa_free_exception(object);
}
}
