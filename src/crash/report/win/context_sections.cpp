/*
 * Builds three x64 report sections from a crash CONTEXT: the register text, a stack dump and a
 * listing of the crashed function. The stack dump starts at Rsp and is bounded by the end of Rsp's
 * memory region and kStackDumpMaxBytes. It is read one line at a time through SafeReadMemory, so
 * the first unreadable line ends it. The listing goes through DisassembleFunctionHook with a
 * reader over a snapshot of the readable areas, the loaded-module list, and the two adapters below
 * for names and line numbers.
 */
#include "crash/report/win/context_sections.h"

#include <algorithm>
#include <vector>

#include "crash/disasm/function_listing.h"
#include "crash/disasm/win/loaded_modules.h"
#include "crash/disasm/win/safe_memory.h"
#include "crash/report/context_text.h"
#include "crash/symbols/win/symbol_lookup.h"

namespace palvetta {

namespace {

// Names from the modules' symbol maps, else the export names.
class TMapNames final : public IAddressNames {
 public:
  explicit TMapNames(const TLoadedModules& modules) : FModules(modules) {}
  std::string FunctionName(uint64_t address) const override {
    // Takes the symbol map's name first and falls back to the module list's export name only when
    // the map has none.
    std::string name = SymbolNameAt(static_cast<uintptr_t>(address));
    return name.empty() ? FModules.FunctionName(address) : name;
  }
  bool InModuleImage(uint64_t address) const override { return FModules.InModuleImage(address); }

 private:
  const TLoadedModules& FModules;
};

class TMapLines final : public ILineNumbers {
 public:
  int LineOf(uint64_t address) const override {
    TAddressInfo info;
    // A failed lookup answers 0, which means no known line.
    return LookupAddressInfo(reinterpret_cast<const void*>(address), info) ? info.Line : 0;
  }
};

}  // namespace

// Only 17 fields are copied: the sixteen general registers except Rsp are covered by Rax to R15,
// plus Rip, Rsp and Rbp; flags and segment registers are not passed on.
std::string ContextRegistersText(const CONTEXT& c) {
  TRegisterValues registers;
  registers.Rax = c.Rax;
  registers.Rbx = c.Rbx;
  registers.Rcx = c.Rcx;
  registers.Rdx = c.Rdx;
  registers.Rsi = c.Rsi;
  registers.Rdi = c.Rdi;
  registers.R8 = c.R8;
  registers.R9 = c.R9;
  registers.R10 = c.R10;
  registers.R11 = c.R11;
  registers.R12 = c.R12;
  registers.R13 = c.R13;
  registers.R14 = c.R14;
  registers.R15 = c.R15;
  registers.Rip = c.Rip;
  registers.Rsp = c.Rsp;
  registers.Rbp = c.Rbp;
  return RegistersText(registers);
}

uint64_t RegionEnd(uint64_t address) noexcept {
  MEMORY_BASIC_INFORMATION region{};
  // VirtualQuery answers the byte count it filled, so anything else, such as 0 for an unmapped
  // kernel address, counts as failure.
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) != sizeof region) return 0;
  // For example, base 0x1000 and size 0x3000 give 0x4000, the first byte past the region.
  return reinterpret_cast<uint64_t>(region.BaseAddress) + region.RegionSize;
}

std::string ContextStackDump(const CONTEXT& context) {
  const uint64_t start = context.Rsp;
  const uint64_t end = RegionEnd(start);
  size_t size = kStackDumpMaxBytes;
  // A failed query gives 0, which is not above start, so the full maximum is attempted and the
  // reads themselves find the limit.
  if (end > start) size = static_cast<size_t>(std::min<uint64_t>(end - start, kStackDumpMaxBytes));
  std::vector<uint8_t> bytes(size);
  size_t read = 0;
  while (read < size) {
    // The last chunk may be short: a size of 40 with 16-byte lines reads 16, 16 and then 8.
    const size_t line = std::min(kStackDumpLineBytes, size - read);
    if (!SafeReadMemory(static_cast<uintptr_t>(start + read), bytes.data() + read, line, nullptr)) break;
    read += line;
  }
  // Drops the unread tail, so the zero-filled bytes are never shown as stack.
  bytes.resize(read);
  return StackDumpText(start, bytes);
}

std::string FunctionDisassemblyText(uint64_t functionStart, uint64_t location, bool format, int lineLimit) {
  if (!DisassembleFunctionHook || functionStart == 0) return {};
  TDATryRead snapshot = SnapshotReadableAreas();
  const TSafeReader reader(&snapshot);
  const TLoadedModules modules;
  const TMapNames names(modules);
  const TMapLines lines;
  TListingOptions options;
  options.Highlight = location;
  options.Format = format;
  options.LineLimit = lineLimit;
  options.Names = &names;
  options.Lines = &lines;
  std::string text;
  TFunctionInfo info;
  // The mode is always 64-bit because the addresses come from an x64 CONTEXT; the snapshot must
  // stay alive until this call returns, since the reader points into it.
  const bool valid = DisassembleFunctionHook(TCpuMode::cm64, functionStart, reader, modules, options, text, info);
  FreeSnapshot(snapshot);
  return valid ? text : std::string();
}

}  // namespace palvetta
