/*
 * Formats header values as UTF-16: snprintf builds ASCII text, which Ascii widens one character at
 * a time. DurationText, the date texts and the memory text lay out numbers, ProcessorText relies
 * on SingleLineValue, and ProcessorCountOfKeys probes keys through a callback and its context
 * pointer.
 */
#include "crash/report/header_values.h"

#include <cstdio>

namespace palvetta {

namespace {

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

void AppendUnit(std::u16string& out, int64_t count, const char* unit) {
  if (count == 0) return;
  char buffer[48];
  // A zero count adds nothing; any other count is followed by its unit, with "s" unless it is 1,
  // and a trailing blank.
  std::snprintf(buffer, sizeof buffer, "%lld %s%s ", static_cast<long long>(count), unit, count == 1 ? "" : "s");
  out += Ascii(buffer);
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; }

}  // namespace

std::u16string DurationText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // Worked: 93784 seconds is 1 day, 2 hours, 3 minutes and 4 seconds, so the text is "1 day 2
  // hours " and the smaller units are left out.
  const int64_t days = seconds / 86400;
  const int64_t hours = (seconds / 3600) % 24;
  const int64_t minutes = (seconds / 60) % 60;
  std::u16string text;
  if (days > 0) {
    AppendUnit(text, days, "day");
    AppendUnit(text, hours, "hour");
  } else if (hours > 0) {
    AppendUnit(text, hours, "hour");
    AppendUnit(text, minutes, "minute");
  } else {
    // Below one hour: 125 seconds gives "2 minutes 5 seconds "; 0 gives an empty text.
    AppendUnit(text, minutes, "minute");
    AppendUnit(text, seconds % 60, "second");
  }
  return text;
}

std::u16string ReportDateTimeText(const TReportTime& time) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d, %02d:%02d:%02d, %dms", time.Year, time.Month, time.Day,
                time.Hour, time.Minute, time.Second, time.Milliseconds);
  return Ascii(buffer);
}

std::u16string FileDateTimeText(const TReportTime& time) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", time.Year, time.Month, time.Day, time.Hour,
                time.Minute);
  return Ascii(buffer);
}

std::u16string PhysicalMemoryText(uint64_t freeBytes, uint64_t totalBytes) {
  constexpr uint64_t kMegabyte = 1048576;
  char buffer[80];
  // Adding half a megabyte before dividing rounds to the nearest megabyte: 1.5 MB shows as 2.
  std::snprintf(buffer, sizeof buffer, "%llu/%llu MB (free/total)",
                static_cast<unsigned long long>((freeBytes + kMegabyte / 2) / kMegabyte),
                static_cast<unsigned long long>((totalBytes + kMegabyte / 2) / kMegabyte));
  return Ascii(buffer);
}

std::u16string ProcessorText(std::u16string_view name, int count) {
  std::u16string text = SingleLineValue(name);
  if (count <= 1) return text;
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%dx ", count);
  return Ascii(buffer) + text;
}

int ProcessorCountOfKeys(bool (*named)(int number, const void* context), const void* context) {
  constexpr int kBlock = 16;
  constexpr int kMost = 256;
  int block = 0;
  while (block + kBlock <= kMost && named(block + kBlock, context)) block += kBlock;
  if (block == kMost) return kMost;
  for (int number = block + 1; number < block + kBlock; ++number) {
    if (!named(number, context)) return number;
  }
  // All 15 inner keys are present, so the next block's first key, already probed and missing, is
  // the count.
  return block + kBlock;
}

std::u16string SingleLineValue(std::u16string_view value) {
  std::u16string text;
  text.reserve(value.size());
  for (const char16_t c : value) {
    if (IsBlank(c)) {
      // A blank is added only after a non-blank, so leading blanks vanish and runs shrink to one;
      // tabs do not count as blanks here.
      if (!text.empty() && text.back() != u' ') text += u' ';
    } else {
      text += c;
    }
  }
  if (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

}  // namespace palvetta
