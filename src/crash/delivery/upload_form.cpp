#include "crash/delivery/upload_form.h"

#include "base/utf.h"
#include "codec/base64.h"
#include "crash/delivery/mail_address.h"

namespace palvetta {
namespace {

std::string Latin1(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char16_t c : text) out += static_cast<char>(c);
  return out;
}

bool BreaksQuotedParameter(std::u16string_view text) {
  for (const char16_t c : text)
    if (c < 0x20 || c == 0x7F || c == u'"' || c == u'\\') return true;
  return false;
}

}  // namespace

bool NeedsUtf8(std::u16string_view text) {
  for (const char16_t c : text)
    if (c > 0xFF) return true;
  return false;
}

std::string EncodeHeaderWord(std::u16string_view text) {
  if (!NeedsUtf8(text) && !BreaksQuotedParameter(text)) return Latin1(text);
  return "=?UTF-8?B?" + Base64Encode(Utf16ToUtf8(text)) + "?=";
}

std::string FormFieldPart(std::string_view boundary, std::u16string_view name, std::u16string_view content,
                          bool plainUtf8) {
  const bool utf8 = NeedsUtf8(content);
  std::string part = "\r\n--" + std::string(boundary) + "\r\nContent-Disposition: form-data; name=\"" +
                     EncodeHeaderWord(name) + "\"\r\nContent-Type: text/plain; charset=\"" +
                     (utf8 ? "utf-8" : "iso-8859-1") + "\"\r\n";
  if (!plainUtf8) part += std::string("Content-Transfer-Encoding: ") + (utf8 ? "base64" : "8bit") + "\r\n";
  part += "\r\n";
  if (!utf8) return part + Latin1(content);
  return part + (plainUtf8 ? Utf16ToUtf8(content) : Base64Encode(Utf16ToUtf8(content)));
}

std::string FormFilePartHead(std::string_view boundary, std::u16string_view field, std::u16string_view fileName) {
  return "\r\n--" + std::string(boundary) + "\r\nContent-Disposition: form-data; name=\"" + EncodeHeaderWord(field) +
         "\"; filename=\"" + EncodeHeaderWord(fileName) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
}

std::string FormClosingPart(std::string_view boundary) { return "\r\n--" + std::string(boundary) + "--\r\n"; }

std::string FormContentTypeHeader(std::string_view boundary) {
  return "Content-Type: multipart/form-data; boundary=" + std::string(boundary);
}

std::u16string BareMailAddress(std::u16string_view address) {
  std::u16string bare = Utf8ToUtf16(FormatMailAddress(address, false));
  std::erase_if(bare, [](char16_t c) { return c == u'<' || c == u'>'; });
  return bare;
}

}  // namespace palvetta
