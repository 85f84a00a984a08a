/*
 * Writes header-ready mail addresses and splits recipient lists. FormatMailAddress drops control
 * characters, takes the box from between the last "<" and the next ">", and chooses the cheapest
 * form for the display name that still keeps it one address. MailAddressList splits on separators
 * outside double quotes, and ReportSender builds a default sender from the first item of that
 * list.
 */
#include "crash/delivery/mail_address.h"

#include "base/utf.h"
#include "codec/base64.h"

namespace palvetta {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string WithoutControls(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text)
    if (c >= 0x20 && c != 0x7F) out += c;
  return out;
}

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The characters RFC 5322 allows in an atom.
bool IsAtomText(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return true;
  return std::u16string_view(u"!#$%&'*+-/=?^_`{|}~").find(c) != std::u16string_view::npos;
}

bool IsAscii(std::u16string_view text) {
  for (const char16_t c : text)
    if (c > 0x7F) return false;
  return true;
}

// Atoms separated by single blanks need no quotes.
bool IsAtomPhrase(std::u16string_view name) {
  // Starting as if after a blank refuses a leading blank, and the final check refuses a trailing
  // one, so "" and "Ann " are no atom phrase.
  bool afterBlank = true;
  for (const char16_t c : name) {
    if (c == u' ') {
      if (afterBlank) return false;
      afterBlank = true;
    } else if (IsAtomText(c)) {
      afterBlank = false;
    } else {
      return false;
    }
  }
  return !afterBlank;
}

std::string QuotedString(std::u16string_view name) {
  std::string out = "\"";
  for (const char16_t c : name) {
    if (c == u'"' || c == u'\\') out += '\\';
    // Only ASCII reaches this function, so each character fits in one byte.
    out += static_cast<char>(c);
  }
  return out + "\"";
}

std::string DisplayName(std::u16string_view name, bool alwaysUtf8) {
  // The name goes in as Base64 of its UTF-8 inside an encoded word.
  if (alwaysUtf8 || !IsAscii(name)) return "=?UTF-8?B?" + Base64Encode(Utf16ToUtf8(name)) + "?=";
  if (IsAtomPhrase(name)) return std::string(name.begin(), name.end());
  return QuotedString(name);
}

}  // namespace

std::string FormatMailAddress(std::u16string_view address, bool withName, bool alwaysUtf8) {
  const std::u16string clean = WithoutControls(address);
  const size_t open = clean.rfind(u'<');
  std::u16string_view box;
  std::u16string_view name;
  if (open == std::u16string::npos) {
    box = Trimmed(clean);
  } else {
    const size_t close = clean.find(u'>', open);
    box = Trimmed(std::u16string_view(clean).substr(open + 1, close == std::u16string::npos ? std::u16string::npos
                                                                                             : close - open - 1));
    name = Trimmed(std::u16string_view(clean).substr(0, open));
  }
  const std::string part = "<" + Utf16ToUtf8(box) + ">";
  if (!withName || name.empty()) return part;
  return DisplayName(name, alwaysUtf8) + " " + part;
}

std::vector<std::u16string> MailAddressList(std::u16string_view recipients) {
  std::vector<std::u16string> list;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i <= recipients.size(); ++i) {
    // A comma stands in after the last character, so that the final item is flushed. An unclosed
    // quote still ends at the text's end.
    const char16_t c = i < recipients.size() ? recipients[i] : u',';
    if (c == u'"') quoted = !quoted;
    // Separators are skipped while inside quotes, so "\"Lee, Ann\" <a@x>; b@y" gives two items.
    if (quoted && i < recipients.size()) continue;
    if (c != u',' && c != u';') continue;
    const std::u16string_view item = Trimmed(recipients.substr(start, i - start));
    if (!item.empty()) list.emplace_back(item);
    start = i + 1;
  }
  return list;
}

std::u16string FirstMailAddress(std::u16string_view recipients) {
  const std::vector<std::u16string> list = MailAddressList(recipients);
  return list.empty() ? std::u16string() : list.front();
}

std::u16string ReportSender(std::u16string_view mailFrom, std::u16string_view recipients) {
  if (!mailFrom.empty()) return std::u16string(mailFrom);
  const std::u16string first = FirstMailAddress(recipients);
  if (first.empty()) return {};
  // Without the name, the address reads as the fixed prefix and then "<box>".
  return u"Stackward " + Utf8ToUtf16(FormatMailAddress(first, false));
}

}  // namespace palvetta
