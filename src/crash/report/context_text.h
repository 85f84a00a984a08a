#pragma once
// The report's view of a crash context: the x64 registers and the dump of the stack from
// the stack pointer, with 16-digit addresses.

#include <cstdint>
#include <span>
#include <string>

namespace palvetta {

// The general registers, the instruction pointer, the stack and the frame pointer.
struct TRegisterValues {
  uint64_t Rax = 0, Rbx = 0, Rcx = 0, Rdx = 0, Rsi = 0, Rdi = 0;
  uint64_t R8 = 0, R9 = 0, R10 = 0, R11 = 0, R12 = 0, R13 = 0, R14 = 0, R15 = 0;
  uint64_t Rip = 0, Rsp = 0, Rbp = 0;
};

// One line per register, "rax = " and 16 lower-case hexadecimal digits, joined by CR LF.
std::string RegistersText(const TRegisterValues& registers);

// The longest dump: 20 lines of 16 bytes.
constexpr size_t kStackDumpLineBytes = 16;
constexpr size_t kStackDumpMaxBytes = 20 * kStackDumpLineBytes;

// The bytes read from address on (at most kStackDumpMaxBytes are shown), 16 per line:
// the address, the bytes in hexadecimal with "-" between the eighth and the ninth, then
// the printable ones as characters. Columns beyond the bytes stay blank. Lines joined by
// CR LF; empty for no bytes.
std::string StackDumpText(uint64_t address, std::span<const uint8_t> bytes);

}  // namespace palvetta
