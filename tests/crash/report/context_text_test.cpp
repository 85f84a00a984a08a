/*
 * Tests the text for registers and for a stack dump. Registers print one per line, 17 of them,
 * each value as 16 lowercase hexadecimal digits. The dump shows 16 bytes per line and stops at 20
 * lines. Lines are joined by CRLF, with no line break after the last.
 */
#include "crash/report/context_text.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace palvetta {
namespace {

TEST(RegistersText, EveryRegisterWithSixteenDigits) {
  TRegisterValues registers;
  registers.Rax = 0x1;
  registers.R8 = 0xfedcba9876543210;
  registers.R15 = 0x15;
  registers.Rip = 0x140001234;
  registers.Rsp = 0x22fe30;
  registers.Rbp = 0xabc;
  // Register names are padded to three characters, as in "r8  = ", and unset registers print as
  // zeros.
  EXPECT_EQ(RegistersText(registers),
            "rax = 0000000000000001\r\n"
            "rbx = 0000000000000000\r\n"
            "rcx = 0000000000000000\r\n"
            "rdx = 0000000000000000\r\n"
            "rsi = 0000000000000000\r\n"
            "rdi = 0000000000000000\r\n"
            "r8  = fedcba9876543210\r\n"
            "r9  = 0000000000000000\r\n"
            "r10 = 0000000000000000\r\n"
            "r11 = 0000000000000000\r\n"
            "r12 = 0000000000000000\r\n"
            "r13 = 0000000000000000\r\n"
            "r14 = 0000000000000000\r\n"
            "r15 = 0000000000000015\r\n"
            "rip = 0000000140001234\r\n"
            "rsp = 000000000022fe30\r\n"
            "rbp = 0000000000000abc");
}

TEST(StackDumpText, FullLineWithCharacters) {
  const std::vector<uint8_t> bytes = {'H', 'i', 0, 0x7f, 0xff, ' ', '~', 0x1f, 1, 2, 3, 4, 5, 6, 7, 8};
  // Each line is the address, two spaces, two groups of eight bytes split by "- ", two spaces,
  // then the characters. Bytes 0x20 to 0x7e appear as themselves, while 0, 0x7f, 0xff and 0x1f
  // become dots.
  EXPECT_EQ(StackDumpText(0x22fe30, bytes),
            "000000000022fe30  48 69 00 7f ff 20 7e 1f - 01 02 03 04 05 06 07 08  Hi... ~.........");
}

TEST(StackDumpText, TheLastLineEndsAtTheRange) {
  const std::vector<uint8_t> bytes = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c,
                                      0x4d, 0x4e, 0x4f, 0x50, 0x51, 0x52, 0x53};
  EXPECT_EQ(StackDumpText(0x1000, bytes),
            "0000000000001000  41 42 43 44 45 46 47 48 - 49 4a 4b 4c 4d 4e 4f 50  ABCDEFGHIJKLMNOP\r\n"
            "0000000000001010  51 52 53                                           QRS");
  const std::vector<uint8_t> eight(8, 0x30);
  // The characters stay in their column when the hexadecimal columns run short.
  EXPECT_EQ(StackDumpText(0x2000, eight),
            "0000000000002000  30 30 30 30 30 30 30 30 " + std::string(2 + 8 * 3, ' ') + " 00000000");
}

TEST(StackDumpText, AtMostTwentyLines) {
  std::vector<uint8_t> bytes(1000);
  std::iota(bytes.begin(), bytes.end(), 0);
  // 1000 bytes would need 63 lines but only 20 are written, so the last starts at 0x7ff000 + 19 x
  // 16 = 0x7ff130, with bytes 0x130 mod 256 = 0x30 and 0x31.
  const std::string text = StackDumpText(0x7ff000, bytes);
  size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 20u);
  EXPECT_EQ(text.substr(text.rfind("\r\n") + 2, 23), "00000000007ff130  30 31");
  // No bytes give no lines, so the result is empty.
  EXPECT_EQ(StackDumpText(0x1000, {}), "");
}

}  // namespace
}  // namespace palvetta
