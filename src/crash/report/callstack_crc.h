#pragma once
// The three call-stack checksums of a report, by which the report file recognises a
// repeated crash: the crashed thread's innermost frame, all of its shown frames, and
// those merged with the frames of every other traced thread that has line numbers.

#include <cstdint>
#include <string>

namespace palvetta {

struct TCallstackCrc {
  uint32_t Values[3] = {};

  // From the crashed thread's checksums; the third starts as the second.
  void StartWithCrashedThread(uint32_t innermost, uint32_t allFrames) noexcept;
  // Takes in a further thread's all-frames checksum when its trace has line numbers.
  void AddThread(uint32_t allFrames, bool hasLines) noexcept;
};

// "$0011aabb, $..., $..." (31 characters): prefixes of 9, 20 and 31 characters compare one,
// two or three of the checksums.
std::u16string CallstackCrcText(const TCallstackCrc& crc);

}  // namespace palvetta
