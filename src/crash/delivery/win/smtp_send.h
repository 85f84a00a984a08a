#pragma once
// Mailing a report over SMTP: through the configured server, or straight to the mail
// exchangers of each recipient's domain.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crash/delivery/smtp_session.h"
#include "crash/progress/win/progress_alert.h"

namespace palvetta {

class ISWSettings;
class TSmtpConnection;

// One SMTP session with a server: connected and opened up to authentication when made,
// ended when it goes (a mail whose data went out only in part is dropped with the
// connection, never ended).
class TSmtp {
 public:
  TSmtp(const std::string& server, int port, bool ssl, bool tls, const std::u16string& userName,
        const std::u16string& password);
  ~TSmtp();
  TSmtp(const TSmtp&) = delete;
  TSmtp& operator=(const TSmtp&) = delete;

  // The envelope for every recipient of the list, and the header and text part.
  bool SendMail(const std::u16string& mailFrom, const std::u16string& rcptTo, const std::u16string& replyTo,
                const std::u16string& subject, const std::u16string& body);
  // One attachment read from the file's start; progress, when given, follows it.
  bool SendFile(HANDLE file, uint64_t fileSize, const std::u16string& fileName, IProgressAlert* progress);
  // Closing boundary and data end; true when the server took the mail.
  bool Finalize();

  const std::string& LastError() const;

 private:
  std::unique_ptr<TSmtpConnection> FConnection;
  std::unique_ptr<TSmtpSession> FSession;
  std::string FLastError;
};

// The exchangers of the domain of an address ("box@domain"), most preferred first.
using TMailExchangerLookup = std::function<std::vector<std::string>(const std::string& address)>;

struct TSmtpSend {
  std::u16string Sender;  // empty: the (first) recipient of a session sends it
  std::u16string ReplyTo;
  std::u16string Recipients;
  std::string Server;  // empty: straight to the recipients' exchangers
  int Port = 0;
  bool Ssl = false;
  bool Tls = false;
  std::u16string Account;
  std::u16string Password;
  std::u16string Subject;
  std::u16string Body;
  std::vector<std::u16string> Files;
  std::vector<std::u16string> SendAs;
};

// Sends the mail with the files that can be opened; progress (may be null) gets the
// send's areas. With a server: one session for all recipients. Without: a session per
// recipient with the first of its exchangers (on the direct SMTP port) that takes the
// mail, true when at least one recipient got it. Never throws.
bool SendViaSmtp(const TSmtpSend& send, ISWSettings& settings, IProgressAlert* progress,
                 const TMailExchangerLookup& lookupMailExchangers) noexcept;

// The port of direct delivery, 25 unless a test moves it.
int DirectSmtpPort();
void SetDirectSmtpPort(int port);

}  // namespace palvetta
