#pragma once
// The enciphered password settings of the mail and upload transports: read when the
// settings load, made by the build tool from a plain password in the settings listing.

#include <string>
#include <string_view>

namespace palvetta {

// The password from its stored form (Base64 of the text enciphered in counter mode, first
// with the account as key, then with the server). Account and server are UTF-8; the
// server keys the cipher in the system's code page, the account in UTF-8. An empty
// account or server adds no layer.
std::u16string DecipherPasswordProp(std::string_view stored, std::string_view account,
                                    std::string_view server);

// The stored form of a UTF-8 password that DecipherPasswordProp reads back: each layer
// padded to whole blocks (1 to 8 bytes of that count) before it is enciphered.
std::string EncipherPasswordProp(std::string_view password, std::string_view account,
                                 std::string_view server);

// Whether stored is a stored form that deciphers cleanly: Base64 as this encoder writes
// it, every layer whole blocks ending in its padding, and UTF-8 text. A password typed
// in plain text where the stored form belongs fails this; DecipherPasswordProp would
// turn it into an empty or garbled password without a word.
bool IsStoredPasswordProp(std::string_view stored, std::string_view account, std::string_view server);

}  // namespace palvetta
