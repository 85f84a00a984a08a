// Feeds arbitrary bytes as a server's side of an SMTP session: the first byte picks the
// login (STARTTLS asked, an account, whether TLS starts) and the size of the pieces the
// bytes arrive in. Whatever the server says, the session never reports more than it got:
// with TLS asked it opens only after TLS started, and a mail counts as sent only after the
// session opened. A reply read whole ends with CRLF within the bytes.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "crash/delivery/smtp_reply.h"
#include "crash/delivery/smtp_session.h"

using namespace palvetta;

namespace {

class TFuzzServer : public ISmtpChannel {
 public:
  TFuzzServer(std::string_view bytes, size_t piece, bool tlsWorks) : FBytes(bytes), FPiece(piece), FTlsWorks(tlsWorks) {}
  bool Send(std::string_view) override { return true; }
  bool Receive(std::string& out) override {
    if (FBytes.empty()) return false;
    const size_t take = std::min(FPiece, FBytes.size());
    out.append(FBytes.substr(0, take));
    FBytes.remove_prefix(take);
    return true;
  }
  bool StartTls() override {
    Tls = FTlsWorks;
    return FTlsWorks;
  }
  bool Tls = false;

 private:
  std::string_view FBytes;
  size_t FPiece;
  bool FTlsWorks;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t length = SmtpReplyLength(bytes);
  if (length > bytes.size() || (length > 0 && bytes.substr(length - 2, 2) != "\r\n")) std::abort();
  const TSmtpExtensions offered = ParseEhloReply(bytes);
  if (offered.AuthLogin && !offered.Auth) std::abort();

  const bool tls = data[0] & 1, account = data[0] & 2, tlsWorks = data[0] & 4;
  TFuzzServer server(bytes, 1 + (data[0] >> 3), tlsWorks);
  TSmtpSession session(server);
  const bool opened = session.Open({false, tls, account ? u"ann" : u"", account ? u"pw" : u"", "pc"});
  if (opened && tls && !server.Tls) std::abort();
  TSmtpMail mail{u"a@x.org", u"", {u"b@y.org", u"c@y.org"}, u"s", u"body\r\n.\r\n", "b", {}, 0, false};
  const bool mailed = session.SendMail(mail) && session.Finish();
  if (mailed && !opened) std::abort();
  return 0;
}
