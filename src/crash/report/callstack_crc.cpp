/*
 * Fills the checksums in order: StartWithCrashedThread first, then AddThread for each further
 * thread; CallstackCrcText formats the result for the report file.
 */
#include "crash/report/callstack_crc.h"

#include <cstdio>

#include "codec/checksums.h"

namespace palvetta {

void TCallstackCrc::StartWithCrashedThread(uint32_t innermost, uint32_t allFrames) noexcept {
  Values[0] = innermost;
  Values[1] = allFrames;
  // The merged checksum begins as the crashed thread's all-frames value, and AddThread folds each
  // further thread onto it.
  Values[2] = allFrames;
}

void TCallstackCrc::AddThread(uint32_t allFrames, bool hasLines) noexcept {
  if (!hasLines) return;
  // The checksum's four bytes as they lie in memory (little-endian), without inversion.
  const uint8_t bytes[4] = {static_cast<uint8_t>(allFrames), static_cast<uint8_t>(allFrames >> 8),
                            static_cast<uint8_t>(allFrames >> 16), static_cast<uint8_t>(allFrames >> 24)};
  Values[2] = Crc32Update(Values[2], bytes, sizeof bytes);
}

std::u16string CallstackCrcText(const TCallstackCrc& crc) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "$%08x, $%08x, $%08x", static_cast<unsigned>(crc.Values[0]),
                static_cast<unsigned>(crc.Values[1]), static_cast<unsigned>(crc.Values[2]));
  // Three 8-digit groups, each with a "$" and with ", " between them, make exactly 31 characters.
  return std::u16string(buffer, buffer + 31);
}

}  // namespace palvetta
