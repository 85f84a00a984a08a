/*
 * Formats drive letters and volumes for batch commands, adding a colon to a single-character
 * volume before quoting it as one argument or escaping it as a list.
 */
#include "items/file_system/volume_text.h"

#include "base/text.h"
#include "base/utf.h"
#include "model/quoting.h"

namespace palvetta {

std::string DriveLetterText(char16_t letter) {
  return letter == 0 ? std::string() : Utf16ToUtf8(std::u16string(1, letter));
}

namespace {

// "D" gives "D:"; a longer text stays.
std::string WithDriveColon(std::string text) {
  // Counted in UTF-16 units, so a single non-ASCII letter also counts as one character.
  if (Utf8ToUtf16(text).size() == 1) text += ':';
  return text;
}

}  // namespace

std::string VolumeArgument(std::string_view volume) {
  return QuoteIfSpaced(WithDriveColon(PathValue(volume)));
}

std::string VolumeList(std::string_view volumes) {
  return EscapeBatchSpecials(WithDriveColon(Trim(OneLine(volumes))));
}

}  // namespace palvetta
