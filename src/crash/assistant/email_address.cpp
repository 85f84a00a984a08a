/*
 * Checks typed e-mail addresses and builds the report mail's sender. CheckEmailAddress tests the
 * shape of the text by erasing the allowed characters and then the dots, so that only the single
 * at sign should remain. SenderAddress drops line breaks from the name, then joins it to the
 * address. It quotes the name unless IsPlainPhrase finds it to be words made of atom characters,
 * separated by single blanks.
 */
#include "crash/assistant/email_address.h"

#include <algorithm>

namespace palvetta {
namespace {

bool IsAddressCharacter(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
         c == u'-' || c == u'+' || c == u'\'';
}

// The characters of a word in a name that needs no quotes.
bool IsAtomCharacter(char16_t c) {
  if (c >= 0x80) return true;  // left to the mail's own encoding of the header
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return true;
  return std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(c) != std::u16string_view::npos;
}

bool IsPlainPhrase(std::u16string_view name) {
  if (name.front() == u' ' || name.back() == u' ') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == u' ') {
      // This index stays in bounds: the last character was checked not to be a blank, so every
      // blank has a character after it.
      if (name[i + 1] == u' ') return false;
    } else if (!IsAtomCharacter(name[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckEmailAddress(std::u16string_view text) {
  if (text.empty() || text.front() <= u' ' || text.back() <= u' ') return false;
  const size_t at = text.find(u'@');
  if (at == std::u16string_view::npos || at == 0) return false;
  if (text.find(u'.', at + 1) == std::u16string_view::npos) return false;
  // text[at + 1] exists, because a dot was already found after the at sign.
  if (text.front() == u'.' || text.back() == u'.' || text[at + 1] == u'.') return false;
  std::u16string rest(text);
  const size_t before = rest.size();
  std::erase_if(rest, IsAddressCharacter);
  if (rest.size() == before) return false;
  const size_t withDots = rest.size();
  std::erase(rest, u'.');
  if (rest.size() == withDots) return false;
  return rest == u"@";
}

std::u16string SenderAddress(std::u16string_view name, std::u16string_view address) {
  std::u16string cleanName;
  for (char16_t c : name) {
    if (c != u'\r' && c != u'\n') cleanName.push_back(c);
  }
  // A name made only of line breaks counts as no name.
  if (cleanName.empty()) return std::u16string(address);
  if (IsPlainPhrase(cleanName)) return cleanName + u" <" + std::u16string(address) + u">";
  std::u16string quoted = u"\"";
  for (char16_t c : cleanName) {
    if (c == u'"' || c == u'\\') quoted.push_back(u'\\');
    quoted.push_back(c);
  }
  return quoted + u"\" <" + std::u16string(address) + u">";
}

}  // namespace palvetta
