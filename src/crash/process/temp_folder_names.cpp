/*
 * Builds and parses the leaf names of the per-process temporary folders. A leaf is the program
 * stem, the marker, then the process id in lower-case hexadecimal without leading zeros. Parsing
 * accepts the stem and the marker followed by 1 to 8 lower-case hex digits, and nothing else.
 */
#include "crash/process/temp_folder_names.h"

namespace palvetta {
namespace {

constexpr std::u16string_view kMarker = u".Stackward$";
constexpr size_t kMaxHexDigits = 8;

std::optional<uint32_t> ParseLowerHex(std::u16string_view digits) {
  // Eight digits cover every 32-bit value, so the sum cannot overflow. Upper-case digits are
  // rejected like any other character.
  if (digits.empty() || digits.size() > kMaxHexDigits) return std::nullopt;
  uint32_t value = 0;
  for (const char16_t c : digits) {
    uint32_t digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + digit;
  }
  return value;
}

}  // namespace

std::u16string ReportTempFolderLeaf(std::u16string_view programStem, uint32_t processId) {
  std::u16string digits;
  // do/while, so id 0 still gives "0". Digits are put in front, lowest first: 4660 gives "1234".
  do {
    digits.insert(digits.begin(), u"0123456789abcdef"[processId % 16]);
    processId /= 16;
  } while (processId != 0);
  return std::u16string(programStem) + std::u16string(kMarker) + digits;
}

std::optional<uint32_t> ReportTempFolderOwner(std::u16string_view leaf, std::u16string_view programStem) {
  // An empty stem, or a leaf with no room for at least one digit after the marker, is not one of
  // these folders.
  if (programStem.empty() || leaf.size() <= programStem.size() + kMarker.size()) return std::nullopt;
  if (leaf.substr(0, programStem.size()) != programStem) return std::nullopt;
  if (leaf.substr(programStem.size(), kMarker.size()) != kMarker) return std::nullopt;
  return ParseLowerHex(leaf.substr(programStem.size() + kMarker.size()));
}

}  // namespace palvetta
