#pragma once
// Replies of an SMTP server (RFC 5321 §4.2): one or more lines "code-text" and a last
// line "code text" or a bare "code", each ended by CRLF.

#include <string>
#include <string_view>

namespace palvetta {

// A reply that grows beyond this is not an SMTP reply: the reader gives up.
inline constexpr size_t kSmtpReplyLimit = 64 * 1024;

// The length of the first whole reply at the start of the bytes, up to and including the
// CRLF of its first line that is no continuation line (no "-" right after its code); 0
// while that line has not arrived.
size_t SmtpReplyLength(std::string_view bytes);

// Whether the reply's code is the three digits given ("250", "334", ...).
bool SmtpReplyHasCode(std::string_view reply, std::string_view code);

// The first line of the reply without CRLF, trimmed, for failure texts; characters other
// than printable ASCII become "?".
std::string SmtpReplyFirstLine(std::string_view reply);

// What an EHLO reply offers.
struct TSmtpExtensions {
  bool StartTls = false;
  bool Auth = false;       // an AUTH line, whatever its mechanisms
  bool AuthLogin = false;  // LOGIN among them ("AUTH LOGIN" or the old "AUTH=LOGIN")
};

TSmtpExtensions ParseEhloReply(std::string_view reply);

}  // namespace palvetta
