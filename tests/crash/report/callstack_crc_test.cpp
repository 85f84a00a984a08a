/*
 * Tests that TCallstackCrc seeds its values from the crashed thread, folds only threads with lines
 * into the third value, and prints all three as fixed-width text.
 */
#include "crash/report/callstack_crc.h"

#include <gtest/gtest.h>

#include "codec/checksums.h"

namespace palvetta {
namespace {

TEST(CallstackCrc, ThirdValueTakesInOnlyThreadsWithLines) {
  TCallstackCrc crc;
  crc.StartWithCrashedThread(0x1a2b3c4d, 0xdeadbeef);
  EXPECT_EQ(crc.Values[2], 0xdeadbeefu);
  crc.AddThread(0x11111111, false);
  EXPECT_EQ(crc.Values[2], 0xdeadbeefu);
  // The value's bytes enter the CRC lowest first, so 0x04030201 contributes 1, 2, 3, 4.
  crc.AddThread(0x04030201, true);
  const uint8_t bytes[] = {1, 2, 3, 4};
  EXPECT_EQ(crc.Values[2], Crc32Update(0xdeadbeef, bytes, 4));
  EXPECT_EQ(crc.Values[0], 0x1a2b3c4du);
  EXPECT_EQ(crc.Values[1], 0xdeadbeefu);
}

TEST(CallstackCrc, TextComparesByPrefix) {
  TCallstackCrc crc;
  crc.Values[0] = 0x0000abcd;
  crc.Values[1] = 0xffffffff;
  crc.Values[2] = 0x12;
  const std::u16string text = CallstackCrcText(crc);
  EXPECT_EQ(text, u"$0000abcd, $ffffffff, $00000012");
  // Three 9-character fields and two ", " separators give 31 characters, with each field at a
  // fixed offset.
  EXPECT_EQ(text.size(), 31u);
  EXPECT_EQ(text.substr(0, 9), u"$0000abcd");
  EXPECT_EQ(text.substr(11, 9), u"$ffffffff");
}

}  // namespace
}  // namespace palvetta
