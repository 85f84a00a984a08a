#pragma once
// The report sections read from a crash context and from the crashed function's code.

#include <windows.h>

#include <cstdint>
#include <string>

namespace palvetta {

// "cpu registers": the context's registers.
std::string ContextRegistersText(const CONTEXT& context);

// The end of the memory region that holds the address; 0 when it cannot be queried.
uint64_t RegionEnd(uint64_t address) noexcept;

// "stack dump": from the context's stack pointer to the end of its region, at most 20
// lines; the dump stops before the first line that cannot be read.
std::string ContextStackDump(const CONTEXT& context);

// "disassembling": the listing of the function with the location marked; empty when no
// disassembler is linked in or the function is no valid one.
std::string FunctionDisassemblyText(uint64_t functionStart, uint64_t location, bool format, int lineLimit);

}  // namespace palvetta
