/*
 * Writes every byte of the set as escapeChar and two upper-case hex digits, and copies the other
 * bytes unchanged.
 */
#include "crash/delivery/percent_encode.h"

namespace palvetta {

std::string PercentEncode(std::string_view bytes, const TByteSet& characterSet, char escapeChar) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (characterSet.test(byte)) {
      encoded += escapeChar;
      // High nibble first, so byte 0xE4 becomes "%E4".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

}  // namespace palvetta
