#pragma once
// The domain a mail address is delivered to, and the shorter domain a lookup falls back
// on when the full one has no mail exchanger.

#include <string>
#include <string_view>

namespace palvetta {

// The text after the first "@" (the whole text when there is none), without a trailing
// ">": "Ann <ann@mail.example.org>" → "mail.example.org".
std::string MailDomain(std::string_view address);

// The last three labels of the domain; the domain itself when it has three or fewer:
// "a.b.example.org" → "b.example.org".
std::string BaseDomain(std::string_view domain);

}  // namespace palvetta
