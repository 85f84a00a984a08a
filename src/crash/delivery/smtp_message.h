#pragma once
// The texts of a report mail sent by SMTP: the header with the text part, the head of
// each attachment part, encoded words, Base64 lines, the date and message id, and
// dot-stuffing of the mail data (RFC 5321 §4.5.2). Every line ends with CRLF and none
// exceeds 998 octets (RFC 5322 §2.1.1).

#include <cstdint>
#include <string>
#include <string_view>

namespace palvetta {

// The port a session connects to: the given one, else 465 for implicit TLS, 587 for
// STARTTLS with an account, 25 otherwise.
int SmtpPort(int port, bool ssl, bool tls, bool hasAccount);

// A header text as encoded words (RFC 2047), folded onto continuation lines so that each
// word stays within 75 characters: ASCII as "=?ISO-8859-1?Q?...?=" with every byte but
// letters and digits written "=XX", anything else (or everything with alwaysUtf8) as
// "=?UTF-8?B?...?=" of its UTF-8, never splitting a character.
std::string EncodedHeaderText(std::u16string_view text, bool alwaysUtf8);

// A file name as a quoted parameter value: ASCII names as they are (with "\" before
// each quote or backslash, control characters dropped), others as folded UTF-8 encoded
// words.
std::string QuotedFileName(std::u16string_view name, bool alwaysUtf8);

// Base64 of the bytes in lines of 76 characters, each ended by CRLF.
std::string Base64Lines(std::string_view bytes);

// The text part of a mail: ASCII text with lines within the limit goes as it is
// ("iso-8859-1", "8bit"), any other as Base64 lines of its UTF-8 ("utf-8", "base64").
// Line breaks of any kind become CRLF; the content ends with a CRLF of its own, which
// the boundary line after it takes.
struct TMailText {
  std::string Charset;
  std::string Encoding;
  std::string Content;
};

TMailText MailTextPart(std::u16string_view body, bool alwaysUtf8);

struct TMailTime {
  int Year = 0, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

// "7 Mar 2026 09:05:01 UT": UTC, no weekday.
std::string MailDateText(const TMailTime& time);

// "<" + the FILETIME in 16 lower-case hexadecimal digits + "@Stackward>".
std::string MailMessageId(uint64_t fileTime);

// The formatted header fields of a mail (addresses as FormatMailAddress writes them,
// the subject encoded).
struct TMailHead {
  std::string To, From, ReplyTo, Subject, Date, MessageId, Boundary;
};

// The header, the preamble and the text part, up to and including the text's last CRLF.
std::string MailHeadAndText(const TMailHead& head, const TMailText& text);

// The head of an attachment part: boundary line, content type by the name, Base64
// transfer encoding, disposition with the name, and the empty line.
std::string AttachmentPartHead(std::string_view boundary, std::u16string_view fileName, bool alwaysUtf8);

// The closing boundary line.
std::string ClosingBoundary(std::string_view boundary);

// Doubles the "." at the start of every line of the mail data, across pieces sent one
// after the other, so that no line of the mail can end the data early.
class TDotStuffer {
 public:
  std::string Stuffed(std::string_view data);
  // The end of the data: "." on a line of its own.
  std::string DataEnd() const { return FAtLineStart ? ".\r\n" : "\r\n.\r\n"; }

 private:
  bool FAtLineStart = true;
};

}  // namespace palvetta
