/*
 * Builds the byte texts of a report mail for SMTP. Header text becomes encoded words, from QWords
 * for ASCII or BWords for UTF-8, each within 75 characters and joined by a fold. Body text is
 * normalized to CR LF and then goes as it is or as Base64 lines. MailHeadAndText,
 * AttachmentPartHead and ClosingBoundary frame the MIME parts in the order they are sent, and
 * TDotStuffer keeps its line-start state between the pieces given to it.
 */
#include "crash/delivery/smtp_message.h"

#include <cstdio>

#include "base/utf.h"
#include "codec/base64.h"
#include "crash/delivery/mime_parts.h"

namespace palvetta {
namespace {

constexpr size_t kMaxLine = 998;
constexpr size_t kBase64LineBytes = 57;  // 76 characters
// An encoded word holds at most 75 characters (RFC 2047 §2).
constexpr size_t kMaxWord = 75;
constexpr std::string_view kFold = "\r\n ";

bool IsAscii(std::u16string_view text) {
  for (const char16_t c : text)
    if (c > 0x7F) return false;
  return true;
}

bool IsAlphaNumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string QWords(std::string_view ascii, std::string_view separator) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  constexpr std::string_view kStart = "=?ISO-8859-1?Q?";
  std::string out;
  std::string word;
  const auto flush = [&] {
    if (!out.empty()) out += separator;
    out += std::string(kStart) + word + "?=";
    word.clear();
  };
  for (const char c : ascii) {
    std::string piece(1, c);
    if (!IsAlphaNumeric(c)) {
      piece = "=";
      piece += kHex[static_cast<unsigned char>(c) >> 4];
      piece += kHex[static_cast<unsigned char>(c) & 15];
    }
    // Counts the 15-character start and the 2-character "?=", so one word holds at most 58 encoded
    // characters. A letter or digit adds 1 and any other byte adds 3; a blank, for example,
    // becomes "=20".
    if (kStart.size() + word.size() + piece.size() + 2 > kMaxWord) flush();
    word += piece;
  }
  // Also flushes when nothing has been written yet, so empty text still yields one empty encoded
  // word.
  if (!word.empty() || out.empty()) flush();
  return out;
}

std::string BWords(std::string_view utf8, std::string_view separator) {
  constexpr std::string_view kStart = "=?UTF-8?B?";
  // (75 - 10 - 2) / 4 * 3 = 15 * 3 = 45 input bytes. Their 60 Base64 characters keep the word at
  // 72.
  constexpr size_t kMaxBytes = (kMaxWord - kStart.size() - 2) / 4 * 3;
  std::string out;
  size_t start = 0;
  // The do-while writes one word even for empty input.
  do {
    size_t end = start;
    while (end < utf8.size()) {
      // Takes at least one byte per step, so the scan always moves on, and it keeps each whole
      // UTF-8 sequence inside one word.
      const size_t length = std::max<size_t>(1, Utf8SequenceLength(utf8, end));
      if (end + length - start > kMaxBytes) break;
      end += length;
    }
    if (!out.empty()) out += separator;
    out += std::string(kStart) + Base64Encode(utf8.substr(start, end - start)) + "?=";
    start = end;
  } while (start < utf8.size());
  return out;
}

std::string CrLfLines(std::u16string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      // A CR LF pair counts as one break, and a lone CR or a lone LF becomes CR LF as well:
      // "a\rb\nc" gives "a\r\nb\r\nc".
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u"\r\n";
    } else {
      out += text[i];
    }
  }
  return Utf16ToUtf8(out);
}

// ASCII without NUL whose lines all fit.
bool FitsAsPlainText(std::string_view crLfText) {
  size_t lineLength = 0;
  for (const char c : crLfText) {
    if (c == '\0' || static_cast<unsigned char>(c) > 0x7F) return false;
    if (c == '\r') continue;  // only ever before '\n' here
    if (c == '\n') {
      lineLength = 0;
    } else if (++lineLength > kMaxLine) {
      return false;
    }
  }
  return true;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof(text), "%02d", value);
  return text;
}

}  // namespace

int SmtpPort(int port, bool ssl, bool tls, bool hasAccount) {
  if (port != 0) return port;
  if (ssl) return 465;
  if (tls && hasAccount) return 587;
  return 25;
}

std::string EncodedHeaderText(std::u16string_view text, bool alwaysUtf8) {
  // Narrowing each char16_t to char keeps its value, because IsAscii has checked that every one is
  // at most 0x7F.
  if (!alwaysUtf8 && IsAscii(text)) return QWords(std::string(text.begin(), text.end()), kFold);
  return BWords(Utf16ToUtf8(text), kFold);
}

std::string QuotedFileName(std::u16string_view name, bool alwaysUtf8) {
  if (!alwaysUtf8 && IsAscii(name)) {
    std::string out = "\"";
    for (const char16_t c : name) {
      if (c < 0x20 || c == 0x7F) continue;
      if (c == u'"' || c == u'\\') out += '\\';
      out += static_cast<char>(c);
    }
    return out + "\"";
  }
  return "\"" + BWords(Utf16ToUtf8(name), kFold) + "\"";
}

std::string Base64Lines(std::string_view bytes) {
  std::string out;
  // Steps of 57 bytes give 76 Base64 characters per line, and only the last line may be shorter.
  // Empty input gives an empty string.
  for (size_t start = 0; start < bytes.size(); start += kBase64LineBytes)
    out += Base64Encode(bytes.substr(start, kBase64LineBytes)) + "\r\n";
  return out;
}

TMailText MailTextPart(std::u16string_view body, bool alwaysUtf8) {
  std::string content = CrLfLines(body);
  // The CRLF before the next boundary line belongs to that line, so the text keeps its
  // own last line break.
  if (!alwaysUtf8 && FitsAsPlainText(content)) return {"iso-8859-1", "8bit", content + "\r\n"};
  // Each Base64 line already ends in CRLF, so nothing is appended here.
  return {"utf-8", "base64", Base64Lines(content)};
}

std::string MailDateText(const TMailTime& time) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A month outside 1..12 is written as "Jan" rather than indexing outside the table.
  const int month = time.Month >= 1 && time.Month <= 12 ? time.Month : 1;
  return std::to_string(time.Day) + " " + kMonths[month - 1] + " " + std::to_string(time.Year) + " " +
         TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + ":" + TwoDigits(time.Second) + " UT";
}

std::string MailMessageId(uint64_t fileTime) {
  char digits[17];
  // The 16 digits plus the terminating NUL fill the 17-character buffer.
  std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(fileTime));
  return std::string("<") + digits + "@Stackward>";
}

std::string MailHeadAndText(const TMailHead& head, const TMailText& text) {
  return "To: " + head.To + "\r\n" +
         "From: " + head.From + "\r\n" +
         "Reply-To: " + head.ReplyTo + "\r\n" +
         "Subject: " + head.Subject + "\r\n" +
         "Date: " + head.Date + "\r\n" +
         "Message-ID: " + head.MessageId + "\r\n" +
         "MIME-Version: 1.0\r\n"
         "Content-Type: multipart/mixed; boundary=\"" + head.Boundary + "\"\r\n"
         "\r\n"
         "This is a multi-part message in MIME format.\r\n"
         "\r\n"
         "--" + head.Boundary + "\r\n"
         "Content-Type: text/plain; charset=\"" + text.Charset + "\"\r\n"
         "Content-Transfer-Encoding: " + text.Encoding + "\r\n"
         "\r\n" + text.Content;
}

std::string AttachmentPartHead(std::string_view boundary, std::u16string_view fileName, bool alwaysUtf8) {
  // The same quoted name serves as both the name parameter of Content-Type and the filename of
  // Content-Disposition.
  const std::string name = QuotedFileName(fileName, alwaysUtf8);
  return "--" + std::string(boundary) + "\r\n" +
         "Content-Type: " + MimeTypeOfFile(fileName) + "; name=" + name + "\r\n" +
         "Content-Transfer-Encoding: base64\r\n" +
         "Content-Disposition: attachment; filename=" + name + "\r\n" +
         "\r\n";
}

std::string ClosingBoundary(std::string_view boundary) { return "--" + std::string(boundary) + "--\r\n"; }

std::string TDotStuffer::Stuffed(std::string_view data) {
  std::string out;
  out.reserve(data.size() + 16);
  for (const char c : data) {
    // FAtLineStart outlives the call, so a "." that opens a piece sent right after a piece ending
    // in "\n" is doubled too.
    if (FAtLineStart && c == '.') out += '.';
    out += c;
    FAtLineStart = c == '\n';
  }
  return out;
}

}  // namespace palvetta
