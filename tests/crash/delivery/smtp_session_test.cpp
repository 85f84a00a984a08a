// SMTP sessions against a scripted server: what goes out before and after TLS, when an
// account is sent, the envelope and the data, and the faults that must fail a send.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "codec/base64.h"
#include "crash/delivery/smtp_session.h"

namespace palvetta {
namespace {

const std::string kUser = Base64Encode("ann");
const std::string kPassword = Base64Encode("s\xc3\xa9" "cret");

// A server that answers each command line from its table (by the line's first word,
// else 250), takes the mail data up to the data end, and records what it was sent.
class TScriptedServer : public ISmtpChannel {
 public:
  TScriptedServer() {
    FQueue.push_back("220 test ESMTP\r\n");
    Answers[kUser] = "334 UGFzc3dvcmQ6\r\n";
    Answers[kPassword] = "235 welcome\r\n";
  }

  bool Send(std::string_view bytes) override {
    if (Closed) return false;
    Wire += bytes;
    FLine += bytes;
    for (size_t end; (end = FLine.find("\r\n")) != std::string::npos;) {
      const std::string line = FLine.substr(0, end);
      FLine.erase(0, end + 2);
      Take(line);
    }
    return true;
  }
  bool Receive(std::string& out) override {
    if (FQueue.empty()) return false;
    out += FQueue.front();
    FQueue.pop_front();
    return true;
  }
  bool StartTls() override {
    Commands.push_back(TlsWorks ? "<tls>" : "<tls failed>");
    Tls = TlsWorks;
    return TlsWorks;
  }

  std::map<std::string, std::string> Answers;
  std::vector<std::string> Commands;  // as they came, with "<tls>" where TLS started
  std::string Data;                   // the mail data as it went over the wire
  std::string Wire;
  bool TlsWorks = true;
  bool Tls = false;
  bool Closed = false;
  // Drops the connection at the data end instead of answering.
  bool CloseAtDataEnd = false;

 private:
  void Take(const std::string& line) {
    if (FInData) {
      if (line != ".") {
        Data += line + "\r\n";
        return;
      }
      FInData = false;
      Commands.push_back(".");
      if (CloseAtDataEnd) {
        Closed = true;
        return;
      }
      FQueue.push_back(Answer("."));
      return;
    }
    Commands.push_back(line);
    const std::string answer = Answer(line.substr(0, line.find_first_of(" :")));
    FInData = line == "DATA" && answer.starts_with("354");
    FQueue.push_back(answer);
  }
  std::string Answer(const std::string& word) {
    const auto found = Answers.find(word);
    if (found != Answers.end()) return found->second;
    if (word == "DATA") return "354 go on\r\n";
    if (word == "QUIT") return "221 bye\r\n";
    if (word == "STARTTLS") return "220 ready\r\n";
    if (word == "AUTH") return "334 VXNlcm5hbWU6\r\n";
    return "250 ok\r\n";
  }

  std::deque<std::string> FQueue;
  std::string FLine;
  bool FInData = false;
};

std::string Joined(const std::vector<std::string>& commands) {
  std::string out;
  for (const std::string& command : commands) out += (out.empty() ? "" : "|") + command;
  return out;
}


TEST(TSmtpSession, OpensOnlyAsSafelyAsAskedAndNeverSendsAnAccountInClearToAServerOfferingTls) {
  struct TCase {
    const char* Name;
    std::string Ehlo;
    bool Ssl, Tls, Account, TlsWorks;
    bool Opened;
    std::string Commands;
    std::string Error;
  };
  const std::string plain = "250-test\r\n250 AUTH LOGIN PLAIN\r\n";
  const std::string tls = "250-test\r\n250-STARTTLS\r\n250 AUTH=LOGIN\r\n";
  const std::string noLogin = "250-test\r\n250-STARTTLS\r\n250 AUTH PLAIN\r\n";
  const std::string login = "AUTH LOGIN|" + kUser + "|" + kPassword;
  const TCase cases[] = {
      {"no account, no TLS", plain, false, false, false, true, true, "EHLO pc", ""},
      {"account on a server without STARTTLS", plain, false, false, true, true, true, "EHLO pc|" + login, ""},
      {"account: STARTTLS though not asked", tls, false, false, true, true, true,
       "EHLO pc|STARTTLS|<tls>|EHLO pc|" + login, ""},
      {"TLS asked, no account", tls, false, true, false, true, true, "EHLO pc|STARTTLS|<tls>|EHLO pc", ""},
      {"TLS asked, not offered", plain, false, true, true, true, false, "EHLO pc", "TLS failed"},
      {"certificate rejected", tls, false, false, true, false, false, "EHLO pc|STARTTLS|<tls failed>", "TLS failed"},
      {"implicit TLS", tls, true, true, true, true, true, "<tls>|EHLO pc|" + login, ""},
      {"implicit TLS, certificate rejected", tls, true, false, true, false, false, "<tls failed>", "SSL failed"},
      {"no LOGIN among the mechanisms", noLogin, false, false, true, true, true, "EHLO pc|STARTTLS|<tls>|EHLO pc",
       ""},
  };
  for (const TCase& c : cases) {
    TScriptedServer server;
    server.Answers["EHLO"] = c.Ehlo;
    server.TlsWorks = c.TlsWorks;
    TSmtpSession session(server);
    TSmtpLogin account{c.Ssl, c.Tls, c.Account ? u"ann" : u"", c.Account ? u"s\u00e9cret" : u"", "pc"};
    EXPECT_EQ(session.Open(account), c.Opened) << c.Name;
    EXPECT_EQ(Joined(server.Commands), c.Commands) << c.Name;
    EXPECT_EQ(session.LastError(), c.Error) << c.Name;
    // Nothing of a report follows a failed opening.
    TSmtpMail mail{u"me@x.org", u"", {u"to@x.org"}, u"s", u"b", "b1", {}, 0, false};
    if (!c.Opened) {
      EXPECT_FALSE(session.SendMail(mail)) << c.Name;
      // A connection whose TLS failed carries nothing more; a plain one ends politely.
      session.Close();
      const bool tlsTried = c.Commands.find("<tls") != std::string::npos;
      EXPECT_EQ(Joined(server.Commands), c.Commands + (tlsTried ? "" : "|RSET|QUIT")) << c.Name;
    }
  }
}

TEST(TSmtpSession, OldServersAndRefusals) {
  {
    TScriptedServer server;
    server.Answers["EHLO"] = "502 what\r\n";
    TSmtpSession session(server);
    EXPECT_TRUE(session.Open({false, false, u"", u"", "pc"}));
    EXPECT_EQ(Joined(server.Commands), "EHLO pc|HELO pc");
  }
  {
    TScriptedServer server;
    server.Answers["EHLO"] = "502 what\r\n";
    server.Answers["HELO"] = "554 go away\r\n";
    TSmtpSession session(server);
    EXPECT_FALSE(session.Open({false, false, u"", u"", "pc"}));
    EXPECT_EQ(session.LastError(), "HELO failed (554 go away)");
    EXPECT_FALSE(session.ServerOk());
  }
  {
    TScriptedServer server;
    server.Answers["EHLO"] = "250-test\r\n250 AUTH LOGIN\r\n";
    server.Answers[kPassword] = "535 5.7.8 no\r\n";
    TSmtpSession session(server);
    EXPECT_FALSE(session.Open({false, false, u"ann", u"s\u00e9cret", "pc"}));
    EXPECT_EQ(session.LastError(), "Authentication failed (535 5.7.8 no)");
    EXPECT_FALSE(session.AuthOk());
  }
  {
    // Bytes that follow the STARTTLS answer in clear are no answer of the TLS session.
    TScriptedServer server;
    server.Answers["EHLO"] = "250-test\r\n250 STARTTLS\r\n";
    server.Answers["STARTTLS"] = "220 ready\r\n250 AUTH LOGIN\r\n";
    TSmtpSession session(server);
    EXPECT_TRUE(session.Open({false, true, u"", u"", "pc"}));
    EXPECT_FALSE(session.AuthNeeded());
  }
}

TSmtpMail SampleMail() {
  return {u"Ann <ann@x.org>", u"", {u"Desk <d@y.org>", u"e@y.org"}, u"Crash", u"line 1\r\n.\r\n.x\r\nend",
          "b1", {2026, 12, 12, 11, 0, 0}, 0x1234, false};
}

// A reader over the bytes that fails at the given offset (none: reads them all).
TAttachmentReader Reader(const std::string& bytes, size_t failAt = std::string::npos) {
  auto offset = std::make_shared<size_t>(0);
  return [bytes, failAt, offset](uint8_t* buffer, size_t size) -> int64_t {
    if (*offset + size > failAt) return -1;
    const size_t got = std::min(size, bytes.size() - *offset);
    std::copy_n(bytes.data() + *offset, got, buffer);
    *offset += got;
    return static_cast<int64_t>(got);
  };
}

TEST(TSmtpSession, SendsTheMailWithItsAttachmentsDotStuffed) {
  TScriptedServer server;
  server.Answers["RCPT"] = "250\r\n";  // a bare code ends a reply as well
  TSmtpSession session(server);
  ASSERT_TRUE(session.Open({false, false, u"", u"", "pc"}));
  ASSERT_TRUE(session.SendMail(SampleMail()));
  std::string file(10000, '\0');
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 7);
  std::vector<int> positions;
  ASSERT_TRUE(session.SendAttachment(u"bugreport.txt", file.size(), Reader(file),
                                     [&](int position) { positions.push_back(position); }));
  EXPECT_EQ(positions.back(), 1000);
  EXPECT_TRUE(session.Finish());
  EXPECT_EQ(Joined(server.Commands),
            "EHLO pc|MAIL FROM:<ann@x.org>|RCPT TO:<d@y.org>|RCPT TO:<e@y.org>|DATA|.|QUIT");
  // The body's lines that start with "." went out with another one in front; the server
  // takes it away again.
  EXPECT_NE(server.Wire.find("\r\nline 1\r\n..\r\n..x\r\nend\r\n"), std::string::npos);
  EXPECT_NE(server.Data.find("To: Desk <d@y.org>\r\nFrom: Ann <ann@x.org>\r\nReply-To: Ann <ann@x.org>\r\n"),
            std::string::npos);
  const size_t part = server.Data.find("filename=\"bugreport.txt\"\r\n\r\n");
  ASSERT_NE(part, std::string::npos);
  std::string encoded = server.Data.substr(part + 28);
  encoded = encoded.substr(0, encoded.find("--b1--"));
  std::string decoded;
  for (size_t start = 0, end; (end = encoded.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LE(end - start, 76u);
    decoded += Base64Decode(encoded.substr(start, end - start));
  }
  EXPECT_EQ(decoded, file);
}

TEST(TSmtpSession, FaultsFailTheSendAndATruncatedMailIsNeverEnded) {
  {
    TScriptedServer server;
    server.Answers["RCPT"] = "550 no such user\r\n";
    TSmtpSession session(server);
    ASSERT_TRUE(session.Open({false, false, u"", u"", "pc"}));
    EXPECT_FALSE(session.SendMail(SampleMail()));
    session.Close();
    EXPECT_EQ(Joined(server.Commands), "EHLO pc|MAIL FROM:<ann@x.org>|RCPT TO:<d@y.org>|RCPT TO:<e@y.org>|RSET|QUIT");
  }
  {
    // The server drops the connection at the data end: no answer, no mail.
    TScriptedServer server;
    server.CloseAtDataEnd = true;
    TSmtpSession session(server);
    ASSERT_TRUE(session.Open({false, false, u"", u"", "pc"}));
    ASSERT_TRUE(session.SendMail(SampleMail()));
    EXPECT_FALSE(session.Finish());
  }
  {
    TScriptedServer server;
    server.Answers["."] = "452 full\r\n";
    TSmtpSession session(server);
    ASSERT_TRUE(session.Open({false, false, u"", u"", "pc"}));
    ASSERT_TRUE(session.SendMail(SampleMail()));
    EXPECT_FALSE(session.Finish());
  }
  {
    // A file that cannot be read whole leaves the data open, and the session ends
    // without the data end: the caller drops the connection.
    TScriptedServer server;
    TSmtpSession session(server);
    ASSERT_TRUE(session.Open({false, false, u"", u"", "pc"}));
    ASSERT_TRUE(session.SendMail(SampleMail()));
    EXPECT_FALSE(session.SendAttachment(u"a.bin", 10000, Reader(std::string(10000, 'a'), 5000), nullptr));
    EXPECT_TRUE(session.DataOpen());
    const size_t sent = server.Wire.size();
    session.Close();
    EXPECT_EQ(server.Wire.size(), sent);
    EXPECT_EQ(server.Commands.back(), "DATA");
  }
  {
    // A file shorter than its size was is no whole attachment.
    TScriptedServer server;
    TSmtpSession session(server);
    ASSERT_TRUE(session.Open({false, false, u"", u"", "pc"}));
    ASSERT_TRUE(session.SendMail(SampleMail()));
    EXPECT_FALSE(session.SendAttachment(u"a.bin", 100, Reader("short"), nullptr));
  }
}

}  // namespace
}  // namespace palvetta
