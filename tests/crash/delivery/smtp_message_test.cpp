// The texts of a report mail: ports, encoded words, the text part, Base64 lines, date and
// message id, the parts' heads, and dot-stuffing. Every line stays within 998 octets.
#include <gtest/gtest.h>

#include "codec/base64.h"
#include "crash/delivery/smtp_message.h"

namespace palvetta {
namespace {

// Splits at CR LF. A last piece without CR LF is kept, but no empty last line is added, so "a\r\n"
// gives one line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(SmtpPort, AGivenPortElseByTheKindOfTls) {
  struct TCase {
    int Port;
    bool Ssl, Tls, Account;
    int Expected;
  };
  const TCase cases[] = {
      {2525, true, true, true, 2525}, {0, true, false, false, 465}, {0, true, true, true, 465},
      {0, false, true, true, 587},    {0, false, true, false, 25},  {0, false, false, true, 25},
  };
  // A nonzero port wins. Otherwise SSL gives 465, TLS gives 587 only with an account, and every
  // other case gives 25.
  for (const TCase& c : cases) EXPECT_EQ(SmtpPort(c.Port, c.Ssl, c.Tls, c.Account), c.Expected) << c.Expected;
}

TEST(EncodedHeaderText, AsciiAsQWordsOthersAsUtf8BWordsFoldedWithinTheWordLimit) {
  EXPECT_EQ(EncodedHeaderText(u"Bug report", false), "=?ISO-8859-1?Q?Bug=20report?=");
  // Q words write the blank, '?', '=', '_' and line breaks as =XX, so no raw character can end or
  // break the word.
  EXPECT_EQ(EncodedHeaderText(u"a?=_\r\n", false), "=?ISO-8859-1?Q?a=3F=3D=5F=0D=0A?=");
  EXPECT_EQ(EncodedHeaderText(u"", false), "=?ISO-8859-1?Q?" "?=");
  // é fits ISO-8859-1 yet still goes as a UTF-8 B word, and the true flag forces B for ASCII too.
  EXPECT_EQ(EncodedHeaderText(u"caf\u00e9", false), "=?UTF-8?B?Y2Fmw6k=?=");
  EXPECT_EQ(EncodedHeaderText(u"Bug", true), "=?UTF-8?B?QnVn?=");

  // Long texts: words of at most 75 characters on lines of their own, and the UTF-8 of
  // no character split between two words.
  std::u16string longText;
  for (int i = 0; i < 200; ++i) longText += i % 3 ? u"\u00e9" : u"\U0001F41B";
  for (const std::u16string& text : {longText, std::u16string(300, u' ')}) {
    const std::string encoded = EncodedHeaderText(text, false);
    std::string decoded;
    for (const std::string& line : LinesOf(encoded)) {
      // Folded lines after the first begin with a blank that is not part of the word.
      const std::string word = line.starts_with(" ") ? line.substr(1) : line;
      EXPECT_LE(word.size(), 75u);
      if (word.starts_with("=?UTF-8?B?")) {
        const std::string piece = Base64Decode(word.substr(10, word.size() - 12));
        ASSERT_FALSE(piece.empty());
        // A first byte of the form 10xxxxxx would be a UTF-8 continuation byte, left over from a
        // character split between words.
        EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xC0, 0x80u) << "starts inside a character";
        decoded += piece;
      }
    }
    if (text == longText) {
      // Every third character, starting with the first, is four bytes long (67 of them), and the
      // other 133 are two bytes each.
      EXPECT_EQ(decoded.size(), 67u * 4 + 133 * 2);
    }
  }
}

TEST(QuotedFileName, AsciiQuotedOthersAsEncodedWords) {
  EXPECT_EQ(QuotedFileName(u"bugreport.txt", false), "\"bugreport.txt\"");
  EXPECT_EQ(QuotedFileName(u"a \"b\"\\c\r\n.txt", false), "\"a \\\"b\\\"\\\\c.txt\"");
  EXPECT_EQ(QuotedFileName(u"r\u00e9sum\u00e9.txt", false), "\"=?UTF-8?B?csOpc3Vtw6kudHh0?=\"");
}

TEST(Base64Lines, SeventySixCharactersALine) {
  EXPECT_EQ(Base64Lines(""), "");
  EXPECT_EQ(Base64Lines("abc"), "YWJj\r\n");
  const std::vector<std::string> lines = LinesOf(Base64Lines(std::string(256, 'x')));
  // 256 bytes make 86 groups of four, 344 characters in all: four full lines of 76 and one line of
  // 40.
  ASSERT_EQ(lines.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].size(), 76u);
  EXPECT_EQ(lines[4].size(), 40u);
}

TEST(MailTextPart, AsciiAsItIsOtherTextsAsBase64OfUtf8) {
  struct TCase {
    std::u16string Body;
    bool AlwaysUtf8;
    std::string Charset, Encoding, Content;
  };
  const TCase cases[] = {
      {u"Hello\r\nworld", false, "iso-8859-1", "8bit", "Hello\r\nworld\r\n"},
      // Bare CR and LF would smuggle line ends past the server; all become CRLF.
      {u"a\nb\rc\r\n", false, "iso-8859-1", "8bit", "a\r\nb\r\nc\r\n\r\n"},
      {u"", false, "iso-8859-1", "8bit", "\r\n"},
      {u"caf\u00e9", false, "utf-8", "base64", "Y2Fmw6k=\r\n"},
      {u"ab", true, "utf-8", "base64", "YWI=\r\n"},
      {std::u16string(u"a\0b", 3), false, "utf-8", "base64", "YQBi\r\n"},
  };
  // In every case the content ends with a CR LF added after the last line. A NUL or a non-ASCII
  // character sends the whole body as Base64.
  for (const TCase& c : cases) {
    const TMailText text = MailTextPart(c.Body, c.AlwaysUtf8);
    EXPECT_EQ(text.Charset, c.Charset);
    EXPECT_EQ(text.Encoding, c.Encoding);
    EXPECT_EQ(text.Content, c.Content);
  }
  // A line longer than a mail line may be goes as Base64 in short lines.
  const TMailText longLine = MailTextPart(std::u16string(999, u'x'), false);
  EXPECT_EQ(longLine.Encoding, "base64");
  for (const std::string& line : LinesOf(longLine.Content)) EXPECT_LE(line.size(), 76u);
  EXPECT_EQ(MailTextPart(std::u16string(998, u'x'), false).Encoding, "8bit");
}

TEST(MailHeadAndText, TheHeaderFieldsThenThePreambleAndTheTextPart) {
  TMailHead head{"<to@x.org>", "Desk <d@x.org>", "<r@x.org>", "=?ISO-8859-1?Q?s?=",
                 MailDateText({2026, 3, 7, 9, 5, 1}), MailMessageId(0x01DC0123456789ABull), "123"};
  // The date has the day without a leading zero, the time zero-padded, and "UT"; the id is the
  // number as 16 lowercase hex digits.
  EXPECT_EQ(head.Date, "7 Mar 2026 09:05:01 UT");
  EXPECT_EQ(head.MessageId, "<01dc0123456789ab@Stackward>");
  EXPECT_EQ(MailHeadAndText(head, {"utf-8", "base64", "QQ==\r\n"}),
            "To: <to@x.org>\r\nFrom: Desk <d@x.org>\r\nReply-To: <r@x.org>\r\nSubject: =?ISO-8859-1?Q?s?=\r\n"
            "Date: 7 Mar 2026 09:05:01 UT\r\nMessage-ID: <01dc0123456789ab@Stackward>\r\nMIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"123\"\r\n\r\n"
            "This is a multi-part message in MIME format.\r\n\r\n--123\r\n"
            "Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\nQQ==\r\n");
  // The content type follows the extension even in upper case, and the name is kept as given.
  EXPECT_EQ(AttachmentPartHead("123", u"shot.PNG", false),
            "--123\r\nContent-Type: image/png; name=\"shot.PNG\"\r\nContent-Transfer-Encoding: base64\r\n"
            "Content-Disposition: attachment; filename=\"shot.PNG\"\r\n\r\n");
  EXPECT_EQ(ClosingBoundary("123"), "--123--\r\n");
}

TEST(TDotStuffer, DoublesALeadingDotOnEveryLineAcrossPieces) {
  TDotStuffer stuffer;
  // The stuffer remembers whether its output stands at a line start, so a dot that opens a piece,
  // or follows a CR LF ending the previous piece, is doubled too.
  EXPECT_EQ(stuffer.Stuffed(".a\r\nb.\r\n.\r\n."), "..a\r\nb.\r\n..\r\n..");
  // After output that does not end in CR LF, the terminator needs a CR LF of its own; after
  // "..y\r\n" a bare ".\r\n" is enough.
  EXPECT_EQ(stuffer.DataEnd(), "\r\n.\r\n");
  EXPECT_EQ(stuffer.Stuffed("x\r\n"), "x\r\n");
  EXPECT_EQ(stuffer.Stuffed(".y\r\n"), "..y\r\n");
  EXPECT_EQ(stuffer.DataEnd(), ".\r\n");
}

}  // namespace
}  // namespace palvetta
