#pragma once
// The contact page's e-mail rules: whether a typed address looks like one, and the
// sender of the report mail made from the user's name and address.

#include <string>
#include <string_view>

namespace palvetta {

// Letters, digits, "_", "-", "+" and "'" around one at sign, with a dot after it; no
// blank, no dot first, last or right after the at sign.
bool CheckEmailAddress(std::u16string_view text);

// "name <address>", or the address alone without a name. A name that is not a plain
// phrase of words is quoted (with \ before " and \), so that a "," or "<" in it cannot
// turn the sender into another or a malformed address; line breaks are dropped.
std::u16string SenderAddress(std::u16string_view name, std::u16string_view address);

}  // namespace palvetta
