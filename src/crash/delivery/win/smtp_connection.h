#pragma once
// The connection of an SMTP session: TCP through Winsock, with TLS through Schannel once
// started. Every wait for the network ends after the time-out, and the whole session,
// from its connect to its last byte, at its end (request_deadline.h).

#include <string>
#include <string_view>

#include "crash/delivery/smtp_session.h"
#include "crash/delivery/win/request_deadline.h"
#include "crash/delivery/win/tls_library.h"
#include "crash/delivery/win/winsock_library.h"

namespace palvetta {

inline constexpr int kNetworkTimeoutMs = 7000;

class TSmtpConnection : public ISmtpChannel {
 public:
  // Without tls no TLS session can start.
  TSmtpConnection(const TWinsockFunctions& winsock, const TTlsFunctions* tls)
      : FWinsock(winsock), FTls(tls), FWinsockSession(winsock), FSocket(winsock) {}
  // Ends TLS with its close message and closes the connection.
  ~TSmtpConnection() override;
  TSmtpConnection(const TSmtpConnection&) = delete;
  TSmtpConnection& operator=(const TSmtpConnection&) = delete;

  // Connects to the first address of the host that answers; false with error set.
  bool Connect(const std::u16string& server, int port, std::string& error);

  bool Send(std::string_view bytes) override;
  bool Receive(std::string& out) override;
  bool StartTls() override;

 private:
  bool SendRaw(std::string_view bytes);
  // Appends what arrives in one read; false on a time-out, an error or a closed connection.
  bool ReceiveRaw(std::string& out);
  bool Handshake(bool renegotiation);
  bool SendTlsShutdown();

  const TWinsockFunctions& FWinsock;
  const TTlsFunctions* FTls;
  TWinsockSession FWinsockSession;
  TScopedSocket FSocket;  // closed before Winsock is cleaned up
  TRequestDeadline FDeadline;
  std::u16string FServer;
  CredHandle FCreds{};
  bool FCredsValid = false;
  CtxtHandle FContext{};
  bool FContextValid = false;
  SecPkgContext_StreamSizes FSizes{};
  bool FTlsOk = false;
  std::string FReceived;  // enciphered bytes not yet deciphered
};

}  // namespace palvetta
