#include "crash/capture/win/throw_records.h"

#include <unwind.h>

#include <atomic>
#include <cstdint>
#include <cstring>

#include "crash/disasm/win/safe_memory.h"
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
// modules and heap blocks), so the regions noted answer nearly every question without
// asking the system again.
class TRememberingCodeRanges final : public ICodeRanges {
 public:
  bool IsCode(uint64_t address) const noexcept override {
    const TRegion* region = RegionOf(address);
    return region && region->Code;
  }

  // Whether [address, address + count) lies in one region of code that can be read.
  bool InReadableCode(uint64_t address, size_t count) const noexcept {
    const TRegion* region = RegionOf(address);
    return region && region->ReadableCode && region->Size - (address - region->Begin) >= count;
  }

 private:
  struct TRegion {
    uint64_t Begin;
    uint64_t Size;
    bool Code;
    bool ReadableCode;
  };
  static constexpr size_t kRegions = 64;

  // The region holding address, noted or asked for; nullptr when the system cannot tell.
  // Once the table is full the latest answer stands in the spare entry.
  const TRegion* RegionOf(uint64_t address) const noexcept {
    for (size_t i = 0; i < FCount; ++i) {
      if (address - FRegions[i].Begin < FRegions[i].Size) return &FRegions[i];
    }
    if (address - FSpare.Begin < FSpare.Size) return &FSpare;
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info) != sizeof info) return nullptr;
    constexpr DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    constexpr DWORD readable = PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const bool image = info.State == MEM_COMMIT && info.Type == MEM_IMAGE && (info.Protect & PAGE_GUARD) == 0;
    TRegion& entry = FCount < kRegions ? FRegions[FCount++] : FSpare;
    entry = {reinterpret_cast<uint64_t>(info.BaseAddress), info.RegionSize, image && (info.Protect & executable) != 0,
             image && (info.Protect & readable) != 0};
    return &entry;
  }

  mutable TRegion FRegions[kRegions] = {};
  mutable TRegion FSpare = {};
  mutable size_t FCount = 0;
};

// Reads the throwing thread's own stack and the readable code of loaded images, nothing
// else: that is all the prepared stack needs (a frame chain off the stack is no chain; an
// indirect call's target stays unknown), and a fault-free read of other memory would cost
// far more than the throw itself (under Wine a round trip to the server each time).
class TThrowStackReader final : public IMemoryReader {
 public:
  TThrowStackReader(uint64_t stackLow, uint64_t stackHigh, const TRememberingCodeRanges& code) noexcept
      : FLow(stackLow), FHigh(stackHigh), FCode(code) {}
  bool Read(uint64_t address, void* out, size_t count) const noexcept override {
    const bool onStack = address >= FLow && address < FHigh && FHigh - address >= count;
    if (!onStack && !FCode.InReadableCode(address, count)) return false;
    std::memcpy(out, reinterpret_cast<const void*>(address), count);
    return true;
  }

 private:
  uint64_t FLow;
  uint64_t FHigh;
  const TRememberingCodeRanges& FCode;
};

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
  record->PreparedCount = 0;
  record->HasContext = false;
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
