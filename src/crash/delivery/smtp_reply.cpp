/*
 * Parses an SMTP server's replies from raw bytes. SmtpReplyLength finds where a reply of one or
 * more lines ends, so that the session can cut it off its pending bytes. The other functions read
 * the reply's code or its first line for messages, and for EHLO they read the extension lines,
 * split into lines by Lines and into words by Words.
 */
#include "crash/delivery/smtp_reply.h"

#include <vector>

namespace palvetta {
namespace {

constexpr std::string_view kCrLf = "\r\n";

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string_view> Lines(std::string_view reply) {
  std::vector<std::string_view> lines;
  while (!reply.empty()) {
    const size_t end = reply.find(kCrLf);
    lines.push_back(reply.substr(0, end));
    // Text after the last CR LF is kept as a line of its own. A trailing CR LF adds no empty line,
    // because the loop stops once the input is empty.
    if (end == std::string_view::npos) break;
    reply.remove_prefix(end + 2);
  }
  return lines;
}

// The words of a line's text after its code, split at blanks (and at "=", which old
// servers put between AUTH and its mechanisms).
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '=' && text[i] != '\t') continue;
    // A run of separators yields no empty words, since a word is pushed only when i has moved past
    // start.
    if (i > start) words.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

}  // namespace

size_t SmtpReplyLength(std::string_view bytes) {
  for (size_t start = 0;;) {
    const size_t end = bytes.find(kCrLf, start);
    if (end == std::string_view::npos) return 0;
    const std::string_view line = bytes.substr(start, end - start);
    // A line shorter than four characters, or with no "-" at index 3, ends the reply. For
    // "250-A\r\n250 B\r\n" the first line is skipped and the result is 14.
    if (line.size() < 4 || line[3] != '-') return end + 2;
    start = end + 2;
  }
}

bool SmtpReplyHasCode(std::string_view reply, std::string_view code) {
  if (code.size() != 3 || reply.size() < 3 || !reply.starts_with(code)) return false;
  // "2500 ok" is no 250 reply.
  return reply.size() == 3 || !IsDigit(reply[3]);
}

std::string SmtpReplyFirstLine(std::string_view reply) {
  std::string_view line = reply.substr(0, reply.find(kCrLf));
  while (!line.empty() && static_cast<unsigned char>(line.front()) <= ' ') line.remove_prefix(1);
  while (!line.empty() && static_cast<unsigned char>(line.back()) <= ' ') line.remove_suffix(1);
  std::string out;
  for (const char c : line) out += c >= ' ' && c < 0x7F ? c : '?';
  return out;
}

TSmtpExtensions ParseEhloReply(std::string_view reply) {
  TSmtpExtensions offered;
  const std::vector<std::string_view> lines = Lines(reply);
  // The first line greets; each further line names one extension.
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].size() < 4 || !SmtpReplyHasCode(lines[i], "250")) continue;
    // substr(4) skips the three-digit code and its separator.
    const std::vector<std::string_view> words = Words(lines[i].substr(4));
    if (words.empty()) continue;
    // STARTTLS counts only when it is the sole word of its line.
    if (words.size() == 1 && EqualsIgnoringCase(words[0], "STARTTLS")) offered.StartTls = true;
    if (!EqualsIgnoringCase(words[0], "AUTH")) continue;
    offered.Auth = true;
    // "AUTH=LOGIN" splits at "=" into "AUTH" and "LOGIN", so both forms set AuthLogin. Mechanisms
    // from several AUTH lines add up.
    for (size_t w = 1; w < words.size(); ++w)
      if (EqualsIgnoringCase(words[w], "LOGIN")) offered.AuthLogin = true;
  }
  return offered;
}

}  // namespace palvetta
