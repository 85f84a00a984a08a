#include "crash/stack/win/copied_stack.h"

#include <windows.h>

#include <cstring>

#include "crash/stack/win/thread_stack.h"

namespace palvetta {
namespace {

// Which values point into code, remembering the regions the system named, code or not: a
// stack holds mostly a few kinds of values (stack addresses, a handful of code modules and
// heap blocks), so the regions noted answer nearly every question without asking the
// system again.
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

// Reads the copied stack and the readable code of loaded images, nothing else: that is all
// the prepared stack needs (a frame chain off the copied stack is no chain; an indirect
// call's target stays unknown), and a fault-free read of other memory would cost a round
// trip to the system each time.
class TCopiedStackReader final : public IMemoryReader {
 public:
  TCopiedStackReader(uint64_t low, std::span<const uint8_t> bytes, const TRememberingCodeRanges& code) noexcept
      : FLow(low), FBytes(bytes), FCode(code) {}
  bool Read(uint64_t address, void* out, size_t count) const noexcept override {
    const uint64_t offset = address - FLow;
    if (address >= FLow && offset <= FBytes.size() && FBytes.size() - offset >= count) {
      std::memcpy(out, FBytes.data() + offset, count);
      return true;
    }
    if (!FCode.InReadableCode(address, count)) return false;
    std::memcpy(out, reinterpret_cast<const void*>(address), count);
    return true;
  }

 private:
  uint64_t FLow;
  std::span<const uint8_t> FBytes;
  const TRememberingCodeRanges& FCode;
};

}  // namespace

size_t CopyCurrentStack(uint64_t low, std::span<uint8_t> out) noexcept {
  const uint64_t stackBase = ThreadStackBase(GetCurrentThread());
  if (stackBase <= low) return 0;
  const size_t count = stackBase - low < out.size() ? static_cast<size_t>(stackBase - low) : out.size();
  std::memcpy(out.data(), reinterpret_cast<const void*>(low), count);
  return count;
}

size_t PrepareCopiedStack(uint64_t low, std::span<const uint8_t> bytes, uint64_t framePointer,
                          std::span<TPreparedEntry> out) noexcept {
  const TRememberingCodeRanges code{};
  const TCopiedStackReader reader(low, bytes, code);
  return PrepareStack(reader, code, framePointer, low, low + bytes.size(), 0, false, out);
}

}  // namespace palvetta
