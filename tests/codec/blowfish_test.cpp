/*
 * Tests the Blowfish cipher against known one-block vectors in both word orders, and checks how it
 * treats a partial final block and an empty key. Further cases cover counter mode and the removal
 * of padding after counter deciphering. The password property cipher built on top must give back
 * what StoredPassword and EncipherPasswordProp store. IsStoredPasswordProp must reject plain text,
 * altered text and the wrong account or server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/utf.h"
#include "codec/base64.h"
#include "codec/blowfish.h"
#include "codec/password_cipher.h"
#include "codec/stored_password.h"

namespace palvetta {
namespace {

std::string FromHex(std::string_view hex) {
  std::string bytes;
  // Two hex digits make one byte; an odd final digit is dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

// Gives the cipher calls a writable view of the string's buffer, valid only while the string lives
// and keeps its size.
uint8_t* Bytes(std::string& text) { return reinterpret_cast<uint8_t*>(text.data()); }

std::string Reversed(std::string text) {
  std::reverse(text.begin(), text.end());
  return text;
}

// Published test vectors of the cipher (key, plain text, cipher text; one block, the
// standard big-endian word order).
const struct {
  const char* Key;
  const char* Plain;
  const char* Cipher;
} kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
};

TEST(BlowfishTest, PublishedVectorsInBothWordOrders) {
  for (const auto& v : kVectors) {
    const std::string key = FromHex(v.Key);
    std::string block = FromHex(v.Plain);
    // With a counter of 0 and 0 BlowfishCrypt enciphers the block directly, so the result must
    // equal the vector; the third argument chooses enciphering (true) or deciphering (false), as
    // the next call shows.
    ASSERT_TRUE(BlowfishCrypt(Bytes(block), 8, true, false, 0, 0, key));
    EXPECT_EQ(block, FromHex(v.Cipher)) << v.Key;
    ASSERT_TRUE(BlowfishCrypt(Bytes(block), 8, false, false, 0, 0, key));
    EXPECT_EQ(block, FromHex(v.Plain)) << v.Key;
    // The swapped order reads the block as one little-endian number: the standard order
    // on the reversed bytes.
    std::string swapped = Reversed(FromHex(v.Plain));
    // BlowfishEncryptStr works in the swapped order, so it must match the vector with both plain
    // and cipher blocks byte-reversed.
    ASSERT_TRUE(BlowfishEncryptStr(swapped, key));
    EXPECT_EQ(swapped, Reversed(FromHex(v.Cipher))) << v.Key;
  }
}

TEST(BlowfishTest, OnlyWholeBlocksChange) {
  const std::string original = "0123456789";
  std::string text = original;
  // Of the 10 bytes, the first 8 form a block and change, and the 2 left over are kept as they
  // are.
  ASSERT_TRUE(BlowfishEncryptStr(text, "pass phrase"));
  EXPECT_NE(text.substr(0, 8), original.substr(0, 8));
  EXPECT_EQ(text.substr(8), "89");
  ASSERT_TRUE(BlowfishDecryptStr(text, "pass phrase"));
  EXPECT_EQ(text, original);
}

TEST(BlowfishTest, EmptyKeyIsRefusedAndChangesNothing) {
  std::string text = "12345678";
  EXPECT_FALSE(BlowfishEncryptStr(text, ""));
  EXPECT_FALSE(BlowfishCtrDecipher(text, "", 1, 0));
  EXPECT_EQ(text, "12345678");
  TBlowfishContext context{};
  EXPECT_FALSE(BlowfishSetKey(nullptr, 0, context));
}

// The counter block is (low, high) little-endian, counted as a big-endian number: the
// carry runs from byte 7 towards byte 0.
TEST(BlowfishTest, CounterModeUsesStartPlusOneThenPlusTwo) {
  const std::string key = "key";
  const struct {
    uint32_t Low, High;
    const char* First;
    const char* Second;
  } cases[] = {
      {1, 0, "0100000000000001", "0100000000000002"},
      {0, 0xFFFFFFFF, "0000000100000000", "0000000100000001"},
      {0xFFFFFFFF, 0xFFFFFFFF, "0000000000000000", "0000000000000001"},
  };
  // Worked example: Low 0, High 0xFFFFFFFF lays out as 00 00 00 00 FF FF FF FF; adding one at byte
  // 7 carries through the four FF bytes into byte 3, giving 00 00 00 01 00 00 00 00, and the
  // all-ones counter wraps to zero.
  for (const auto& c : cases) {
    // Counter mode on zero bytes leaves the key stream itself, which is compared with the two
    // expected counter blocks enciphered directly.
    std::string stream(16, '\0');
    ASSERT_TRUE(BlowfishCrypt(Bytes(stream), 16, true, false, c.Low, c.High, key));
    std::string expected = FromHex(c.First) + FromHex(c.Second);
    ASSERT_TRUE(BlowfishCrypt(Bytes(expected), 16, true, false, 0, 0, key));
    EXPECT_EQ(stream, expected) << c.First;
  }
}

TEST(BlowfishTest, CounterDecipheringRemovesOnlyValidPadding) {
  // Padding goes only when the last byte n is from 1 to 8 and the last n bytes all equal n; a last
  // byte of 0 or 9 leaves the text whole, and a block of eight 0x08 bytes becomes empty.
  const struct {
    std::string Plain;
    std::string Left;
  } cases[] = {
      {"abcdefg\x01", "abcdefg"},
      {"abcde\x03\x03\x03", "abcde"},
      {"abcdeX\x03\x03", "abcdeX\x03\x03"},  // last byte 3, but not the last three
      {std::string(8, '\x08'), ""},
      {"abcdefgh" + std::string(8, '\x08'), "abcdefgh"},
      {"abcdefg\x09", "abcdefg\x09"},
      {std::string("abcdefg\0", 8), std::string("abcdefg\0", 8)},
  };
  for (const auto& c : cases) {
    std::string text = c.Plain;
    // The plain text is first enciphered in counter mode with the same key and counter, so the
    // decipher sees the padding bytes exactly as listed.
    ASSERT_TRUE(BlowfishCrypt(Bytes(text), text.size(), true, false, 0x1234, 0, "k"));
    ASSERT_TRUE(BlowfishCtrDecipher(text, "k", 0x1234, 0));
    EXPECT_EQ(text, c.Left);
  }
}

TEST(PasswordCipherTest, DeciphersWhatASettingsEditorStores) {
  const std::string stored = StoredPassword("p\xC3\xA4sswort", "j\xC3\xBCrgen", "smtp.example.com");
  // DecipherPasswordProp returns UTF-16, so the UTF-8 password comes back in its UTF-16 form;
  // another account's key must not yield it, and an empty stored text gives an empty password.
  EXPECT_EQ(DecipherPasswordProp(stored, "j\xC3\xBCrgen", "smtp.example.com"), u"p\u00e4sswort");
  EXPECT_NE(DecipherPasswordProp(stored, "someone else", "smtp.example.com"), u"p\u00e4sswort");
  EXPECT_EQ(DecipherPasswordProp("", "j\xC3\xBCrgen", "smtp.example.com"), u"");
}

TEST(PasswordCipherTest, EnciphersWhatItDeciphersWithTheLayersThatAreKeyed) {
  // For these inputs, enciphering gives exactly the text StoredPassword builds, so the stored form
  // depends only on password, account and server.
  EXPECT_EQ(EncipherPasswordProp("p\xC3\xA4sswort", "j\xC3\xBCrgen", "smtp.example.com"),
            StoredPassword("p\xC3\xA4sswort", "j\xC3\xBCrgen", "smtp.example.com"));
  const struct {
    const char* Account;
    const char* Server;
  } keys[] = {{"ann", "mail.example.org"}, {"", "mail.example.org"}, {"ann", ""}, {"", ""}};
  // Each mix of empty and present account and server is tried with passwords of one byte, exactly
  // eight bytes, thirty bytes, and one with a non-ASCII character.
  for (const auto& key : keys) {
    for (const char* password : {"s", "exactly8", "a longer pass phrase, 30 bytes", "caf\xC3\xA9"}) {
      const std::string stored = EncipherPasswordProp(password, key.Account, key.Server);
      EXPECT_EQ(DecipherPasswordProp(stored, key.Account, key.Server), Utf8ToUtf16(password))
          << key.Account << "/" << key.Server << "/" << password;
      EXPECT_TRUE(IsStoredPasswordProp(stored, key.Account, key.Server)) << password;
    }
  }
}

TEST(PasswordCipherTest, APlainPasswordIsNoStoredForm) {
  const std::string stored = EncipherPasswordProp("secret", "ann", "mail.example.org");
  const struct {
    std::string Stored;
    const char* Account;
    const char* Server;
  } cases[] = {
      {"secret", "ann", "mail.example.org"},       // not Base64 at all
      {"hunter22", "ann", "mail.example.org"},     // Base64 letters, but not whole blocks
      {"abcdefghijl=", "ann", "mail.example.org"},  // not as the encoder writes it
      {stored, "bob", "mail.example.org"},         // another account's key
      {stored, "ann", "smtp.example.org"},         // another server's key
      {stored.substr(0, stored.size() - 4), "ann", "mail.example.org"},
      {Base64Encode(std::string("\xFF\xFE")), "", ""},  // no layers, and no UTF-8
  };
  // None of these may pass as a stored password: text that is not Base64 or not as the encoder
  // writes it, a stored form checked with another account or server or cut short by four
  // characters, and bytes that are not UTF-8.
  for (const auto& c : cases) EXPECT_FALSE(IsStoredPasswordProp(c.Stored, c.Account, c.Server)) << c.Stored;
  // With account and server both empty, Base64 of plain UTF-8 text is accepted, unlike the
  // non-UTF-8 bytes above.
  EXPECT_TRUE(IsStoredPasswordProp(Base64Encode(std::string("plain")), "", ""));
}

}  // namespace
}  // namespace palvetta
