/*
 * Drives one SMTP dialogue over an ISmtpChannel. Each command goes through Command, which sends a
 * line and then waits in ReceiveReply until a whole reply is buffered in FPending. Open must come
 * before SendMail, and SendMail before SendAttachment and Finish; Close ends the session according
 * to what the flags record. All mail data passes through one TDotStuffer, so the header, the
 * attachments and the closing boundary are stuffed as one stream.
 */
#include "crash/delivery/smtp_session.h"

#include <algorithm>

#include "base/utf.h"
#include "codec/base64.h"
#include "crash/delivery/mail_address.h"
#include "crash/delivery/smtp_reply.h"

namespace palvetta {
namespace {

// Whole Base64 lines per read, so that only the last line of a file is short.
constexpr size_t kAttachmentPiece = 57 * 48;

}  // namespace

bool TSmtpSession::ReceiveReply(std::string_view expectedCode) {
  for (;;) {
    // A reply that is already buffered is used before anything more is read, and the bytes of any
    // later reply stay in FPending.
    if (const size_t length = SmtpReplyLength(FPending)) {
      FReply = FPending.substr(0, length);
      FPending.erase(0, length);
      return SmtpReplyHasCode(FReply, expectedCode);
    }
    if (FPending.size() > kSmtpReplyLimit || !FChannel.Receive(FPending)) {
      // Keeps the partial bytes as the reply, so the failure texts built from FReply can show
      // them.
      FReply = FPending;
      FPending.clear();
      return false;
    }
  }
}

bool TSmtpSession::Command(std::string_view command, std::string_view expectedCode) {
  return FChannel.Send(std::string(command) + "\r\n") && ReceiveReply(expectedCode);
}

bool TSmtpSession::Hello(const std::string& name) {
  // When the server rejects EHLO, the one-line HELO reply gives ParseEhloReply no extensions.
  return Command("EHLO " + name, "250") || Command("HELO " + name, "250");
}

bool TSmtpSession::Fail(std::string text) {
  FLastError = std::move(text);
  return false;
}

bool TSmtpSession::TlsFailed(std::string text) {
  FTlsFailed = true;
  return Fail(std::move(text));
}

bool TSmtpSession::Open(const TSmtpLogin& login) {
  if (login.Ssl) {
    if (!FChannel.StartTls()) return TlsFailed("SSL failed");
    FSslOk = true;
  }
  if (!ReceiveReply("220") || !Hello(login.HeloName))
    return Fail("HELO failed (" + SmtpReplyFirstLine(FReply) + ")");
  FServerOk = true;
  TSmtpExtensions offered = ParseEhloReply(FReply);
  const bool hasAccount = !login.UserName.empty() || !login.Password.empty();
  if (!FSslOk && (login.Tls || (hasAccount && offered.StartTls))) {
    // Asked for TLS, or an account that would otherwise go in clear to a server that
    // could have protected it.
    if (!offered.StartTls || !Command("STARTTLS", "220")) return Fail("TLS failed");
    // Whatever came in clear after the answer is no reply of the protected session.
    FPending.clear();
    if (!FChannel.StartTls()) return TlsFailed("TLS failed");
    FSslOk = true;
    if (!Hello(login.HeloName)) return Fail("2nd HELO failed (" + SmtpReplyFirstLine(FReply) + ")");
    offered = ParseEhloReply(FReply);
  }
  // Set whether or not TLS was used: it records that this stage has passed.
  FTlsOk = true;
  FAuthOk = true;
  // Without an account no AUTH is sent, even when the server offers LOGIN, and Open still
  // succeeds.
  FAuthNeeded = offered.AuthLogin;
  if (FAuthNeeded && hasAccount && !Authenticate(login)) {
    FAuthOk = false;
    return Fail("Authentication failed (" + SmtpReplyFirstLine(FReply) + ")");
  }
  return true;
}

bool TSmtpSession::Authenticate(const TSmtpLogin& login) {
  return Command("AUTH LOGIN", "334") && Command(Base64Encode(Utf16ToUtf8(login.UserName)), "334") &&
         Command(Base64Encode(Utf16ToUtf8(login.Password)), "235");
}

bool TSmtpSession::SendData(std::string_view data) { return FChannel.Send(FStuffer.Stuffed(data)); }

bool TSmtpSession::SendMail(const TSmtpMail& mail) {
  // FAuthOk becomes true only once Open has got past authentication.
  if (!FAuthOk || mail.Recipients.empty()) return false;
  if (!Command("MAIL FROM:" + FormatMailAddress(mail.From, false), "250")) return false;
  int accepted = 0;
  for (const std::u16string& recipient : mail.Recipients)
    if (Command("RCPT TO:" + FormatMailAddress(recipient, false), "250")) ++accepted;
  if (accepted == 0 || !Command("DATA", "354")) return false;
  // From here until Finish, DataOpen is true. This allows SendAttachment and makes Close send
  // nothing.
  FFinalNeeded = true;
  FBoundary = mail.Boundary;
  FAlwaysUtf8 = mail.AlwaysUtf8;

  TMailHead head;
  // The To header names only the first recipient, although RCPT was sent for each of them.
  head.To = FormatMailAddress(mail.Recipients.front(), true, mail.AlwaysUtf8);
  head.From = FormatMailAddress(mail.From, true, mail.AlwaysUtf8);
  head.ReplyTo = FormatMailAddress(mail.ReplyTo.empty() ? mail.From : mail.ReplyTo, true, mail.AlwaysUtf8);
  head.Subject = EncodedHeaderText(mail.Subject, mail.AlwaysUtf8);
  head.Date = MailDateText(mail.Time);
  head.MessageId = MailMessageId(mail.FileTime);
  head.Boundary = mail.Boundary;
  return SendData(MailHeadAndText(head, MailTextPart(mail.Body, mail.AlwaysUtf8)));
}

bool TSmtpSession::SendAttachment(std::u16string_view fileName, uint64_t size, const TAttachmentReader& read,
                                  const TSmtpProgress& progress) {
  if (!DataOpen() || !SendData(AttachmentPartHead(FBoundary, fileName, FAlwaysUtf8))) return false;
  std::string piece(kAttachmentPiece, '\0');
  for (uint64_t done = 0; done < size;) {
    // For example, a 6000-byte file is read as pieces of 2736, 2736 and 528 bytes.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(size - done, kAttachmentPiece));
    const int64_t got = read(reinterpret_cast<uint8_t*>(piece.data()), want);
    // A file that ends early or cannot be read would make a mail that looks whole.
    if (got != static_cast<int64_t>(want)) return false;
    if (!SendData(Base64Lines(std::string_view(piece).substr(0, want)))) return false;
    done += want;
    // size is above zero inside the loop, so the division is defined, and progress reaches 1000
    // with the last piece.
    if (progress) progress(static_cast<int>(done * 1000 / size));
  }
  return true;
}

bool TSmtpSession::Finish() {
  if (!DataOpen()) return false;
  // Marked first, so DataOpen is false afterwards whether or not the server accepted the data end.
  FFinalDone = true;
  const bool sent = SendData(ClosingBoundary(FBoundary)) && FChannel.Send(FStuffer.DataEnd()) &&
                    ReceiveReply("250");
  if (!sent) return false;
  // The server took the mail: a QUIT that goes wrong does not make it unsent.
  FQuitDone = true;
  Command("QUIT", "221");
  return true;
}

void TSmtpSession::Close() {
  // A connection whose TLS did not come up carries nothing more.
  if (DataOpen() || !FServerOk || FQuitDone || FTlsFailed) return;
  FQuitDone = true;
  // RSET resets any envelope left without DATA before QUIT is sent.
  Command("RSET", "250");
  Command("QUIT", "221");
}

}  // namespace palvetta
