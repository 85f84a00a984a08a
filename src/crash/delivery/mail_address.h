#pragma once
// Mail addresses as the mail transports write them into headers and envelopes.

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

// The address in angle brackets, with the display name in front when withName is set:
// "Name <box@host>". An address given without brackets is bracketed whole. The name is
// the text before the last "<"; it is written as an atom phrase when it is one, else as a
// quoted string (so that "," or "<" in a name cannot split the address), and as a UTF-8
// encoded word when it holds anything beyond ASCII or alwaysUtf8 is set. Line breaks and
// other control characters are dropped, so that no header can be injected.
std::string FormatMailAddress(std::u16string_view address, bool withName, bool alwaysUtf8 = false);

// The addresses of a recipient list separated by "," or ";" (outside quotes), trimmed,
// empty items left out.
std::vector<std::u16string> MailAddressList(std::u16string_view recipients);

// The first address of such a list (empty when it has none).
std::u16string FirstMailAddress(std::u16string_view recipients);

// The sender of a send: mailFrom when set, else "Stackward " and the first recipient's
// address in angle brackets, else nothing.
std::u16string ReportSender(std::u16string_view mailFrom, std::u16string_view recipients);

}  // namespace palvetta
