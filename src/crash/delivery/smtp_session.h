#pragma once
// One SMTP session over a byte channel: greeting, EHLO (HELO for old servers), STARTTLS,
// AUTH LOGIN, the envelope, and the mail data with its text part and attachments.
//
// Nothing of an account or a report goes out before the session is as safe as asked:
// with TLS asked for (ssl or tls) it goes only over TLS whose certificate the channel
// verified; an account is sent in clear only to a server that offers no STARTTLS.
// A mail counts as sent only when the server answered its data end with 250; a session
// that fails inside the data is dropped without the data end, so that a truncated mail
// is never delivered.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "crash/delivery/smtp_message.h"

namespace palvetta {

// The byte stream under a session: a TCP connection, with TLS once started.
class ISmtpChannel {
 public:
  virtual ~ISmtpChannel() = default;
  // False when the bytes did not all go out.
  virtual bool Send(std::string_view bytes) = 0;
  // Appends what arrives within the network time-out; false on a time-out, an error, or
  // a connection the server closed.
  virtual bool Receive(std::string& out) = 0;
  // Starts TLS over the connection and verifies the server's certificate (chain and host
  // name); false when either fails.
  virtual bool StartTls() = 0;
};

struct TSmtpLogin {
  bool Ssl = false;  // the channel runs TLS from the start
  bool Tls = false;  // STARTTLS is required
  std::u16string UserName;
  std::u16string Password;
  std::string HeloName;
};

struct TSmtpMail {
  std::u16string From;
  std::u16string ReplyTo;  // empty: From
  std::vector<std::u16string> Recipients;
  std::u16string Subject;
  std::u16string Body;
  std::string Boundary;
  TMailTime Time;
  uint64_t FileTime = 0;
  bool AlwaysUtf8 = false;
};

// Reads up to size bytes of the attachment into buffer: the count read, or -1 on an error.
using TAttachmentReader = std::function<int64_t(uint8_t* buffer, size_t size)>;
// How far the attachment has come, 0..1000.
using TSmtpProgress = std::function<void(int position)>;

class TSmtpSession {
 public:
  explicit TSmtpSession(ISmtpChannel& channel) : FChannel(channel) {}

  // Up to authentication; the flags below tell how far it came.
  bool Open(const TSmtpLogin& login);
  // Envelope (at least one recipient accepted), DATA, header and text part.
  bool SendMail(const TSmtpMail& mail);
  // One attachment part of size bytes; false when the data phase is not open or the
  // file could not be read whole (the data phase stays open: see Close).
  bool SendAttachment(std::u16string_view fileName, uint64_t size, const TAttachmentReader& read,
                      const TSmtpProgress& progress);
  // Closing boundary, data end (answered 250), QUIT.
  bool Finish();
  // Ends the session: QUIT after a finished or never started mail. With the data phase
  // still open nothing more is sent: the caller drops the connection.
  void Close();

  bool ServerOk() const { return FServerOk; }
  bool TlsOk() const { return FTlsOk; }
  bool AuthNeeded() const { return FAuthNeeded; }
  bool AuthOk() const { return FAuthOk; }
  bool DataOpen() const { return FFinalNeeded && !FFinalDone; }
  const std::string& LastError() const { return FLastError; }

 private:
  bool ReceiveReply(std::string_view expectedCode);
  bool Command(std::string_view command, std::string_view expectedCode);
  bool Hello(const std::string& name);
  bool Authenticate(const TSmtpLogin& login);
  bool SendData(std::string_view data);
  bool Fail(std::string text);
  bool TlsFailed(std::string text);

  ISmtpChannel& FChannel;
  std::string FPending;  // bytes received and not yet read as a reply
  std::string FReply;
  std::string FBoundary;
  bool FAlwaysUtf8 = false;
  TDotStuffer FStuffer;
  bool FServerOk = false;
  bool FSslOk = false;
  bool FTlsOk = false;
  bool FAuthNeeded = false;
  bool FAuthOk = false;
  bool FFinalNeeded = false;
  bool FFinalDone = false;
  bool FQuitDone = false;
  bool FTlsFailed = false;
  std::string FLastError;
};

}  // namespace palvetta
