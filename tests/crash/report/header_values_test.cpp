/*
 * Tests the formatting of report header values: durations, dates, memory sizes, the processor name
 * and count, and values folded onto one line.
 */
#include "crash/report/header_values.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

TEST(DurationText, TheTwoLargestUnitsWithZeroUnitsLeftOut) {
  const struct {
    int64_t Seconds;
    const char16_t* Text;
  } cases[] = {
      {0, u""},
      {-5, u""},
      {1, u"1 second "},
      {45, u"45 seconds "},
      {60, u"1 minute "},
      {61, u"1 minute 1 second "},
      {3599, u"59 minutes 59 seconds "},
      {3600 + 60 + 1, u"1 hour 1 minute "},
      {2 * 3600 + 5, u"2 hours "},
      {86400, u"1 day "},
      {3 * 86400 + 5 * 3600 + 59 * 60, u"3 days 5 hours "},
      {400 * 86400 + 1, u"400 days "},
  };
  // Only the largest nonzero unit and the one below it are considered, and a zero one is dropped.
  // So 3661 s gives hours and minutes and loses the second, while 7205 s gives just 2 hours
  // because its minutes are 0. Input of 0 or less yields an empty text, and every word ends with a
  // space.
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.Seconds), c.Text) << c.Seconds;
}

TEST(HeaderValues, DatesArePaddedExceptTheMilliseconds) {
  EXPECT_EQ(ReportDateTimeText({2026, 3, 4, 5, 6, 7, 8}), u"2026-03-04, 05:06:07, 8ms");
  EXPECT_EQ(ReportDateTimeText({2026, 12, 31, 23, 59, 59, 999}), u"2026-12-31, 23:59:59, 999ms");
  EXPECT_EQ(FileDateTimeText({2026, 3, 4, 5, 6, 7, 8}), u"2026-03-04 05:06");
}

TEST(HeaderValues, MemoryIsRoundedToWholeMegabytes) {
  // Half a megabyte, 524288 bytes, rounds up to 1 MB while one byte less rounds down to 0; 3 x 4
  // GiB is 12288 MB.
  EXPECT_EQ(PhysicalMemoryText(524287, 524288), u"0/1 MB (free/total)");
  EXPECT_EQ(PhysicalMemoryText(0x100000000ull * 3, 0x100000000ull * 16), u"12288/65536 MB (free/total)");
}

TEST(HeaderValues, ProcessorNameOnOneLineWithItsCount) {
  // Runs of spaces collapse and the ends are trimmed; a count above 1 goes in front, as in "8x ".
  EXPECT_EQ(ProcessorText(u"  Intel(R)  Core(TM)   i7 ", 1), u"Intel(R) Core(TM) i7");
  EXPECT_EQ(ProcessorText(u"AMD  EPYC", 8), u"8x AMD EPYC");
}

TEST(HeaderValues, ProcessorCountIsTheFirstNumberWithoutAKey) {
  const struct {
    int Present;  // keys 0 .. Present-1 exist
    int Count;
  } cases[] = {{1, 1}, {2, 2}, {15, 15}, {16, 16}, {17, 17}, {33, 33}, {48, 48}, {255, 255}, {256, 256}, {300, 256}};
  for (const auto& c : cases) {
    int probes = 0;
    struct TKeys {
      int Present;
      int* Probes;
    } keys{c.Present, &probes};
    // The callback tells whether the processor key of a number exists, and the result is the first
    // number without one, capped at 256 as the 300 case shows. The context pointer carries the
    // probe counter, since the lambda captures nothing.
    const int count = ProcessorCountOfKeys(
        [](int number, const void* context) {
          const auto* k = static_cast<const TKeys*>(context);
          ++*k->Probes;
          return number < k->Present;
        },
        &keys);
    EXPECT_EQ(count, c.Count) << c.Present;
    EXPECT_LE(probes, 16 + 15) << "blocks first, then one block";
  }
}

TEST(HeaderValues, ValuesWithLineBreaksBecomeOneLine) {
  // CRLF, CR and LF each become one space, and spaces around a break merge into one.
  EXPECT_EQ(SingleLineValue(u"first line\r\nsecond\rthird\nfourth"), u"first line second third fourth");
  EXPECT_EQ(SingleLineValue(u"a  \r\n  b"), u"a b");
  EXPECT_EQ(SingleLineValue(u"\r\n"), u"");
}

}  // namespace
}  // namespace palvetta
