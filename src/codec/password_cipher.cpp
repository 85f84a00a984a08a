/*
 * Stores passwords as Base64 over up to two layers of Blowfish counter mode, the account layer
 * inside the server layer. EncipherPasswordProp pads and enciphers with the account, then the
 * server, then encodes. DecipherPasswordProp decodes and undoes the server layer, then the account
 * layer. IsStoredPasswordProp runs those same steps but checks and strips each layer's padding
 * itself, so a value that was never enciphered is refused rather than read as a garbled password.
 */
#include "codec/password_cipher.h"

#include "base/code_page.h"
#include "base/utf.h"
#include "codec/base64.h"
#include "codec/blowfish.h"

namespace palvetta {

namespace {

constexpr uint32_t kServerCounter = 0x3C5A9E17;
constexpr uint32_t kAccountCounter = 0x6B2D4F81;
constexpr size_t kBlock = 8;

// The server keys its layer in the system code page rather than UTF-8, so a non-ASCII server name
// gives different key bytes than its UTF-8 text would.
std::string ServerKey(std::string_view server) { return SystemCodePage().FromUtf8(server); }

void PadAndEncipher(std::string& text, std::string_view key, uint32_t counter) {
  // Always 1 to 8 bytes, never 0. A 5-byte text gets 3 bytes of value 3, and an 8-byte text gets a
  // whole extra block of eight 8s, so the last byte always gives the pad length.
  const size_t pad = kBlock - text.size() % kBlock;
  text.append(pad, static_cast<char>(pad));
  BlowfishCrypt(reinterpret_cast<uint8_t*>(text.data()), text.size(), true, false, counter, 0, key);
}

// Deciphers one layer and takes its padding off; false when the layer is not whole
// blocks ending in a padding.
bool DecipherLayer(std::string& text, std::string_view key, uint32_t counter) {
  if (text.empty() || text.size() % kBlock != 0) return false;
  // Counter mode deciphers by enciphering the counter, as it enciphers.
  BlowfishCrypt(reinterpret_cast<uint8_t*>(text.data()), text.size(), true, false, counter, 0, key);
  // After deciphering, a value that was never enciphered under these keys almost never ends in a
  // valid run of 1 to 8 equal padding bytes.
  const auto pad = static_cast<unsigned char>(text.back());
  if (pad < 1 || pad > kBlock) return false;
  for (size_t i = text.size() - pad; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) != pad) return false;
  }
  text.resize(text.size() - pad);
  return true;
}

bool IsUtf8(std::string_view text) {
  return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

}  // namespace

std::u16string DecipherPasswordProp(std::string_view stored, std::string_view account,
                                    std::string_view server) {
  std::string text = Base64Decode(stored);
  if (!server.empty()) BlowfishCtrDecipher(text, ServerKey(server), kServerCounter, 0);
  if (!account.empty()) BlowfishCtrDecipher(text, account, kAccountCounter, 0);
  return Utf8ToUtf16(text);
}

std::string EncipherPasswordProp(std::string_view password, std::string_view account,
                                 std::string_view server) {
  std::string text(password);
  if (!account.empty()) PadAndEncipher(text, account, kAccountCounter);
  if (!server.empty()) PadAndEncipher(text, ServerKey(server), kServerCounter);
  return Base64Encode(text);
}

bool IsStoredPasswordProp(std::string_view stored, std::string_view account, std::string_view server) {
  std::string text = Base64Decode(stored);
  // Decoding and encoding again must give back stored exactly, so text that is not Base64 as this
  // encoder writes it fails before any layer is tried.
  if (Base64Encode(text) != stored) return false;
  if (!server.empty() && !DecipherLayer(text, ServerKey(server), kServerCounter)) return false;
  if (!account.empty() && !DecipherLayer(text, account, kAccountCounter)) return false;
  return IsUtf8(text);
}

}  // namespace palvetta
