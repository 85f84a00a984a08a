// SMTP replies as they arrive in pieces: where a reply ends, its code, its first line for
// failure texts, and what an EHLO reply offers.
#include <gtest/gtest.h>

#include "crash/delivery/smtp_reply.h"

namespace palvetta {
namespace {

TEST(SmtpReplyLength, EndsAtTheFirstLineThatIsNoContinuation) {
  const std::pair<std::string, size_t> cases[] = {
      {"", 0},
      {"250 ok", 0},
      {"250 ok\r", 0},
      {"250 ok\r\n", 8},
      {"250-a\r\n", 0},
      {"250-a\r\n250-b\r\n", 0},
      {"250-a\r\n250 b\r\n", 14},
      // A bare code ends a reply too.
      {"250\r\n", 5},
      {"250-a\r\n250\r\n", 12},
      // Anything after the reply is the next one's.
      {"220 hi\r\n250 x\r\n", 8},
      // Lines too short to continue end the reply: the code check rejects them.
      {"\r\n", 2},
      {"ok\r\n", 4},
  };
  for (const auto& [bytes, length] : cases) EXPECT_EQ(SmtpReplyLength(bytes), length) << bytes;
}

TEST(SmtpReplyHasCode, TheReplyStartsWithExactlyThatCode) {
  EXPECT_TRUE(SmtpReplyHasCode("250 ok\r\n", "250"));
  EXPECT_TRUE(SmtpReplyHasCode("250-a\r\n250 b\r\n", "250"));
  EXPECT_TRUE(SmtpReplyHasCode("250\r\n", "250"));
  EXPECT_FALSE(SmtpReplyHasCode("2500 ok\r\n", "250"));
  EXPECT_FALSE(SmtpReplyHasCode("550 no\r\n", "250"));
  EXPECT_FALSE(SmtpReplyHasCode("25", "250"));
  EXPECT_FALSE(SmtpReplyHasCode("", "250"));
}

TEST(SmtpReplyFirstLine, TrimmedAndPrintable) {
  EXPECT_EQ(SmtpReplyFirstLine(" 535 5.7.8 bad \r\n"), "535 5.7.8 bad");
  EXPECT_EQ(SmtpReplyFirstLine("550-a\r\n550 b\r\n"), "550-a");
  EXPECT_EQ(SmtpReplyFirstLine("5\x01\xff x"), "5?? x");
  EXPECT_EQ(SmtpReplyFirstLine(""), "");
}

TEST(ParseEhloReply, FindsStartTlsAndAuthLoginOnTheirOwnLines) {
  struct TCase {
    std::string Reply;
    bool StartTls, Auth, AuthLogin;
  };
  const TCase cases[] = {
      {"250 mail.example.org\r\n", false, false, false},
      {"250-mail\r\n250-STARTTLS\r\n250 SIZE 1000\r\n", true, false, false},
      {"250-mail\r\n250 starttls\r\n", true, false, false},
      {"250-mail\r\n250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n", false, true, true},
      {"250-mail\r\n250 AUTH CRAM-MD5 login\r\n", false, true, true},
      // The old form with "=" between the keyword and its mechanisms.
      {"250-mail\r\n250-AUTH=LOGIN PLAIN\r\n250 OK\r\n", false, true, true},
      {"250-mail\r\n250 AUTH PLAIN\r\n", false, true, false},
      // The greeting line names the host, no extension; a word in another line's text
      // is no extension either.
      {"250 STARTTLS\r\n", false, false, false},
      {"250-mail\r\n250-X-STARTTLS\r\n250 HELP AUTH LOGIN\r\n", false, false, false},
      {"250-mail\r\n250-STARTTLS now\r\n", false, false, false},
      {"550-mail\r\n550 STARTTLS\r\n", false, false, false},
  };
  for (const TCase& c : cases) {
    const TSmtpExtensions offered = ParseEhloReply(c.Reply);
    EXPECT_EQ(offered.StartTls, c.StartTls) << c.Reply;
    EXPECT_EQ(offered.Auth, c.Auth) << c.Reply;
    EXPECT_EQ(offered.AuthLogin, c.AuthLogin) << c.Reply;
  }
}

}  // namespace
}  // namespace palvetta
