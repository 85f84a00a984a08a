#pragma once
// The values of the bug report's header lines that are pure layout of numbers the
// Windows half reads from the system.

#include <cstdint>
#include <string>
#include <string_view>

namespace palvetta {

// "3 days 5 hours ", "1 hour 1 minute ", "45 seconds ": the two largest units among days,
// hours, minutes and seconds, zero units left out; empty for 0 (negative counts as 0).
std::u16string DurationText(int64_t seconds);

struct TReportTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Milliseconds = 0;
};
// "2026-12-11, 22:51:05, 7ms"
std::u16string ReportDateTimeText(const TReportTime& time);
// "2026-12-11 22:51" (the executable's date)
std::u16string FileDateTimeText(const TReportTime& time);

// "812/4096 MB (free/total)", each rounded to whole megabytes.
std::u16string PhysicalMemoryText(uint64_t freeBytes, uint64_t totalBytes);

// The processor's name with runs of blanks reduced to one and trimmed; with a count
// above 1 "count" + "x " in front.
std::u16string ProcessorText(std::u16string_view name, int count);

// The number of processors from the numbered keys the system keeps for them: the first
// number without a named key. Blocks of 16 are probed first (16, 32, .. 256), then the
// keys of the last block whose successor is missing, one by one; 256 when every probed
// key exists.
int ProcessorCountOfKeys(bool (*named)(int number, const void* context), const void* context);

// A header value on one line: CR and LF become blanks, runs of blanks become one.
std::u16string SingleLineValue(std::u16string_view value);

}  // namespace palvetta
