/*
 * Formats a crash context as report text: the registers one per line, then a hex dump of raw stack
 * bytes whose columns stay fixed even on a short last line.
 */
#include "crash/report/context_text.h"

#include <algorithm>

#include "base/hex_digits.h"

namespace palvetta {

std::string RegistersText(const TRegisterValues& r) {
  const struct {
    const char* Name;
    uint64_t Value;
  } lines[] = {{"rax", r.Rax}, {"rbx", r.Rbx}, {"rcx", r.Rcx}, {"rdx", r.Rdx}, {"rsi", r.Rsi}, {"rdi", r.Rdi},
               {"r8", r.R8},   {"r9", r.R9},   {"r10", r.R10}, {"r11", r.R11}, {"r12", r.R12}, {"r13", r.R13},
               {"r14", r.R14}, {"r15", r.R15}, {"rip", r.Rip}, {"rsp", r.Rsp}, {"rbp", r.Rbp}};
  std::string text;
  // The separator goes before every line but the first, so the text has no trailing CR LF.
  for (const auto& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line.Name;
    // The two-letter names line up with the others.
    if (line.Name[2] == '\0') text += ' ';
    text += " = ";
    text += HexDigits(line.Value, 16);
  }
  return text;
}

std::string StackDumpText(uint64_t address, std::span<const uint8_t> bytes) {
  // Bytes beyond 320 are dropped before the loop, so the dump never exceeds 20 lines.
  bytes = bytes.first(std::min(bytes.size(), kStackDumpMaxBytes));
  std::string text;
  for (size_t lineStart = 0; lineStart < bytes.size(); lineStart += kStackDumpLineBytes) {
    if (!text.empty()) text += "\r\n";
    text += HexDigits(address + lineStart, 16);
    text += "  ";
    std::string characters;
    for (size_t column = 0; column < kStackDumpLineBytes; ++column) {
      const size_t index = lineStart + column;
      const bool inside = index < bytes.size();
      // The gap after the eighth column is two characters either way, which keeps the character
      // column aligned: with 5 bytes, columns 5 to 15 add 3 blanks each, plus 2 for the gap.
      if (column == 8) text += inside ? "- " : "  ";
      if (!inside) {
        text += "   ";
        continue;
      }
      text += HexDigits(bytes[index], 2);
      text += ' ';
      const uint8_t byte = bytes[index];
      characters += byte >= 32 && byte <= 126 ? static_cast<char>(byte) : '.';
    }
    text += ' ';
    text += characters;
  }
  return text;
}

}  // namespace palvetta
