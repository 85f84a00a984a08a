/*
 * Carries an SMTP session's bytes over a non-blocking Winsock socket, and through Schannel records
 * once StartTls succeeds. Connect tries each resolved address until one connects, and SendRaw and
 * ReceiveRaw wait through Ready for both the per-wait time-out and the session deadline. StartTls
 * acquires credentials, runs Handshake, checks the server certificate and reads the stream sizes;
 * only then does FTlsOk switch Send and Receive to encrypting and decrypting. FReceived carries
 * ciphertext left over between handshake and decryption calls. The destructor sends the TLS close
 * message before it deletes the context and the credentials.
 */
#include "crash/delivery/win/smtp_connection.h"

#include <schannel.h>

#include <algorithm>
#include <memory>

#include "base/utf.h"
#include "base/win/error_code_text.h"
#include "crash/delivery/win/server_certificate.h"

namespace palvetta {
namespace {

// ISC_REQ_ALLOCATE_MEMORY makes Schannel allocate each output token, which TOutToken then frees.
// ISC_REQ_MANUAL_CRED_VALIDATION leaves the certificate check to ServerCertificateTrusted.
constexpr DWORD kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_EXTENDED_ERROR | ISC_REQ_STREAM |
                                ISC_REQ_MANUAL_CRED_VALIDATION;
// The most one ReceiveRaw call appends. A TLS record larger than this arrives over several reads,
// which Receive and Handshake meet as SEC_E_INCOMPLETE_MESSAGE.
constexpr size_t kReadSize = 16384;

// Waits until the socket can be read (or written), for the time-out and never past the
// session's end; select() leaves in the set only the sockets that are ready.
bool Ready(const TWinsockFunctions& winsock, SOCKET socket, bool write, const TRequestDeadline& deadline) {
  // Fixed once per call, so select returning early and looping never stretches one wait past
  // kNetworkTimeoutMs.
  const ULONGLONG waitEnd = GetTickCount64() + kNetworkTimeoutMs;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    // A zero wait from either limit ends the call as not ready.
    const DWORD wait = now >= waitEnd ? 0 : deadline.NextWaitMs(static_cast<DWORD>(waitEnd - now));
    if (wait == 0) return false;
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(socket, &ready);
    fd_set failed;
    FD_ZERO(&failed);
    FD_SET(socket, &failed);
    // Milliseconds are split into seconds and microseconds; for example, 1500 ms gives 1 s and
    // 500000 µs.
    timeval timeout{static_cast<long>(wait / 1000), static_cast<long>(wait % 1000 * 1000)};
    // Winsock ignores the first argument. A non-blocking connect reports success in the write set
    // and failure in the except set, which is why failed is always watched.
    const int found = winsock.Select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &timeout);
    if (found < 0) return false;
    // Ready only when the socket is in the wanted set and not in the failed one. A result of 0
    // means this select timed out, and the loop rechecks both limits.
    if (found > 0) return ready.fd_count == 1 && failed.fd_count == 0;
  }
}

// The field order follows SecBuffer (cbBuffer, BufferType, pvBuffer). The defaults give an empty
// buffer for Schannel to fill or retype.
SecBuffer Buffer(unsigned long type, void* data = nullptr, size_t size = 0) {
  return {static_cast<unsigned long>(size), type, data};
}

// The bytes of a buffer the system allocated, freed when its owner goes.
class TOutToken {
 public:
  // The buffer starts null, so the destructor frees only what Schannel allocated.
  explicit TOutToken(const TTlsFunctions& tls) : FTls(tls), FBuffer(Buffer(SECBUFFER_TOKEN)) {}
  ~TOutToken() {
    if (FBuffer.pvBuffer) FTls.Sspi->FreeContextBuffer(FBuffer.pvBuffer);
  }
  TOutToken(const TOutToken&) = delete;
  TOutToken& operator=(const TOutToken&) = delete;
  SecBufferDesc* Desc() { return &FDesc; }
  // When Schannel produced no token, this is empty and SendRaw sends nothing.
  std::string_view Bytes() const {
    return FBuffer.pvBuffer ? std::string_view(static_cast<const char*>(FBuffer.pvBuffer), FBuffer.cbBuffer)
                            : std::string_view();
  }

 private:
  const TTlsFunctions& FTls;
  SecBuffer FBuffer;
  // FDesc points into this same object, which is why copying is deleted.
  SecBufferDesc FDesc{SECBUFFER_VERSION, 1, &FBuffer};
};

}  // namespace

// The close message needs the context and the open socket, so it goes first. The context is
// deleted before the credentials it was made from.
TSmtpConnection::~TSmtpConnection() {
  if (FTlsOk) SendTlsShutdown();
  if (FContextValid) FTls->Sspi->DeleteSecurityContext(&FContext);
  if (FCredsValid) FTls->Sspi->FreeCredentialsHandle(&FCreds);
}

bool TSmtpConnection::Connect(const std::u16string& server, int port, std::string& error) {
  // Kept for the handshake's target name and the certificate's host check.
  FServer = server;
  if (!FWinsockSession.Started()) {
    error = "No connection to server";
    return false;
  }
  ADDRINFOW hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  const std::wstring host(server.begin(), server.end());
  const std::wstring service = std::to_wstring(port);
  ADDRINFOW* addresses = nullptr;
  if (const int failure = FWinsock.GetAddrInfo(host.c_str(), service.c_str(), &hints, &addresses)) {
    error = "Server not found (" + ErrorCodeTextA(static_cast<uint32_t>(failure)) + ")";
    return false;
  }
  // The loop stops at the first address that leaves a live socket. A failed candidate is reset,
  // which keeps the loop going.
  for (const ADDRINFOW* address = addresses; address && !FSocket; address = address->ai_next) {
    FSocket.Reset(FWinsock.Socket(address->ai_family, address->ai_socktype, address->ai_protocol));
    if (!FSocket) continue;
    const SOCKET candidate = FSocket.Get();
    // Non-blocking for good: every wait goes through Ready and its time-out, so a
    // server that stops reading cannot hold a send either.
    u_long nonBlocking = 1;
    // A non-blocking connect normally fails with WSAEWOULDBLOCK while it is in progress, and Ready
    // on the write set then waits for it to finish. An ioctl failure skips the connect entirely.
    const bool connected = FWinsock.IoctlSocket(candidate, FIONBIO, &nonBlocking) == 0 &&
                           (FWinsock.Connect(candidate, address->ai_addr, static_cast<int>(address->ai_addrlen)) == 0 ||
                            FWinsock.LastError() == WSAEWOULDBLOCK) &&
                           Ready(FWinsock, candidate, true, FDeadline);
    if (!connected) FSocket.Reset();
  }
  // Freed whether or not any address connected.
  FWinsock.FreeAddrInfo(addresses);
  if (!FSocket) error = "No connection to server";
  return static_cast<bool>(FSocket);
}

bool TSmtpConnection::SendRaw(std::string_view bytes) {
  // Sends at most 65536 bytes per call and drops only what went out. For example, 150000 bytes
  // sent in full pieces go as 65536, 65536 and 18928. WSAEWOULDBLOCK waits in Ready again and
  // retries the same piece.
  while (!bytes.empty()) {
    if (!Ready(FWinsock, FSocket.Get(), true, FDeadline)) return false;
    const int piece = static_cast<int>(std::min<size_t>(bytes.size(), 65536));
    const int sent = FWinsock.Send(FSocket.Get(), bytes.data(), piece, 0);
    if (sent == SOCKET_ERROR && FWinsock.LastError() == WSAEWOULDBLOCK) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

bool TSmtpConnection::ReceiveRaw(std::string& out) {
  if (!FSocket || !Ready(FWinsock, FSocket.Get(), false, FDeadline)) return false;
  char buffer[kReadSize];
  const int got = FWinsock.Receive(FSocket.Get(), buffer, sizeof(buffer), 0);
  if (got <= 0) return false;
  out.append(buffer, static_cast<size_t>(got));
  return true;
}

// Each plaintext piece becomes one record of header, data and trailer, laid out back to back in
// one buffer allocated once. With cbMaximumMessage 16384, 40000 bytes go as 16384, 16384 and 7232.
bool TSmtpConnection::Send(std::string_view bytes) {
  if (!FTlsOk) return SendRaw(bytes);
  const size_t maxPiece = FSizes.cbMaximumMessage;
  std::string record(FSizes.cbHeader + maxPiece + FSizes.cbTrailer, '\0');
  while (!bytes.empty()) {
    const size_t piece = std::min(bytes.size(), maxPiece);
    std::copy_n(bytes.data(), piece, record.data() + FSizes.cbHeader);
    SecBuffer buffers[4] = {Buffer(SECBUFFER_STREAM_HEADER, record.data(), FSizes.cbHeader),
                            Buffer(SECBUFFER_DATA, record.data() + FSizes.cbHeader, piece),
                            Buffer(SECBUFFER_STREAM_TRAILER, record.data() + FSizes.cbHeader + piece,
                                   FSizes.cbTrailer),
                            Buffer(SECBUFFER_EMPTY)};
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    if (FTls->Sspi->EncryptMessage(&FContext, 0, &desc, 0) != SEC_E_OK) return false;
    // EncryptMessage may shrink the trailer, so the lengths are read back from the buffers after
    // the call.
    if (!SendRaw(std::string_view(record.data(), buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer)))
      return false;
    bytes.remove_prefix(piece);
  }
  return true;
}

bool TSmtpConnection::Receive(std::string& out) {
  if (!FTlsOk) return ReceiveRaw(out);
  for (;;) {
    // FReceived may already hold ciphertext left from the handshake or an earlier record, so
    // reading waits until it is empty.
    if (FReceived.empty() && !ReceiveRaw(FReceived)) return false;
    SecBuffer buffers[4] = {Buffer(SECBUFFER_DATA, FReceived.data(), FReceived.size()), Buffer(SECBUFFER_EMPTY),
                            Buffer(SECBUFFER_EMPTY), Buffer(SECBUFFER_EMPTY)};
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    const SECURITY_STATUS status = FTls->Sspi->DecryptMessage(&FContext, &desc, 0, nullptr);
    // Part of a record is missing: more is appended and decryption restarts from the front of
    // FReceived.
    if (status == SEC_E_INCOMPLETE_MESSAGE) {
      if (!ReceiveRaw(FReceived)) return false;
      continue;
    }
    if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE) return false;  // closed by the server, or broken
    size_t arrived = 0;
    std::string extra;
    // DecryptMessage deciphers in place, so these buffers point into FReceived's own storage.
    for (const SecBuffer& buffer : buffers) {
      if (buffer.BufferType == SECBUFFER_DATA && buffer.pvBuffer) {
        out.append(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
        arrived += buffer.cbBuffer;
      }
      if (buffer.BufferType == SECBUFFER_EXTRA && buffer.pvBuffer)
        extra.assign(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
    }
    // Extra bytes are copied out before FReceived is replaced, because they point into its
    // storage.
    FReceived = std::move(extra);
    // The server asks for a new handshake, or (TLS 1.3) sends its session tickets.
    if (status == SEC_I_RENEGOTIATE && !Handshake(true)) return false;
    // A record carrying no data, such as a session ticket, reads on for the next one.
    if (arrived > 0) return true;
  }
}

bool TSmtpConnection::StartTls() {
  if (!FTls || !FSocket) return false;
  SCHANNEL_CRED credentials{};
  credentials.dwVersion = SCHANNEL_CRED_VERSION;
  // The certificate is checked here, after the handshake, before anything is sent.
  credentials.dwFlags = SCH_CRED_NO_DEFAULT_CREDS | SCH_CRED_MANUAL_CRED_VALIDATION;
  TimeStamp expiry;
  wchar_t package[] = UNISP_NAME_W;
  FCredsValid = FTls->Sspi->AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr, &credentials,
                                                     nullptr, nullptr, &FCreds, &expiry) == SEC_E_OK;
  // FTlsOk is set only after the handshake, the certificate check and the stream sizes all
  // succeed. Send sizes its records from FSizes; with a cbMaximumMessage of 0, each piece would be
  // empty and the loop would never advance.
  if (!FCredsValid || !Handshake(false) || !ServerCertificateTrusted(*FTls, FContext, FServer)) return false;
  if (FTls->Sspi->QueryContextAttributesW(&FContext, SECPKG_ATTR_STREAM_SIZES, &FSizes) != SEC_E_OK ||
      FSizes.cbMaximumMessage == 0) {
    return false;
  }
  FTlsOk = true;
  return true;
}

bool TSmtpConnection::Handshake(bool renegotiation) {
  std::wstring target(FServer.begin(), FServer.end());
  DWORD flags = kContextFlags;
  ULONG attributes = 0;
  TimeStamp expiry;
  // Only the first handshake starts a context and sends the opening token. A renegotiation goes on
  // from the existing context.
  if (!renegotiation) {
    TOutToken token(*FTls);
    const SECURITY_STATUS status = FTls->Sspi->InitializeSecurityContextW(
        &FCreds, nullptr, target.data(), flags, 0, 0, nullptr, 0, &FContext, token.Desc(), &attributes, &expiry);
    // True only when a context was created and awaits the server, so the destructor deletes only
    // such a context.
    FContextValid = status == SEC_I_CONTINUE_NEEDED;
    if (!FContextValid || !SendRaw(token.Bytes())) return false;
  }
  // The first handshake must wait for the server's reply. A renegotiation first works through
  // bytes already buffered, if there are any.
  bool readFirst = !renegotiation || FReceived.empty();
  for (;;) {
    if (readFirst && !ReceiveRaw(FReceived)) return false;
    SecBuffer input[2] = {Buffer(SECBUFFER_TOKEN, FReceived.data(), FReceived.size()), Buffer(SECBUFFER_EMPTY)};
    SecBufferDesc inputDesc{SECBUFFER_VERSION, 2, input};
    TOutToken token(*FTls);
    const SECURITY_STATUS status = FTls->Sspi->InitializeSecurityContextW(
        &FCreds, &FContext, target.data(), flags, 0, 0, &inputDesc, 0, nullptr, token.Desc(), &attributes, &expiry);
    // The server's message is cut short: another read is appended, and the same bytes are retried.
    if (status == SEC_E_INCOMPLETE_MESSAGE) {
      readFirst = true;
      continue;
    }
    // Some rounds produce no token; Bytes is then empty and nothing is sent.
    if (!SendRaw(token.Bytes())) return false;
    const bool extra = input[1].BufferType == SECBUFFER_EXTRA && input[1].cbBuffer > 0;
    // An EXTRA buffer's size counts unconsumed bytes at the end of the input. For example, 500
    // received bytes with 120 extra keep the last 120.
    FReceived = extra ? FReceived.substr(FReceived.size() - std::min<size_t>(input[1].cbBuffer, FReceived.size()))
                      : std::string();
    if (status == SEC_E_OK) return true;
    // The server asked for a client certificate. SCH_CRED_NO_DEFAULT_CREDS offers none, so the
    // round repeats without a new read, asking Schannel to go on with the supplied credentials.
    if (status == SEC_I_INCOMPLETE_CREDENTIALS) {
      flags |= ISC_REQ_USE_SUPPLIED_CREDS;
      readFirst = false;
      continue;
    }
    if (status != SEC_I_CONTINUE_NEEDED) return false;
    // Leftover bytes are handled in the next round before anything more is read.
    readFirst = !extra;
  }
}

bool TSmtpConnection::SendTlsShutdown() {
  DWORD type = SCHANNEL_SHUTDOWN;
  SecBuffer buffer = Buffer(SECBUFFER_TOKEN, &type, sizeof(type));
  SecBufferDesc desc{SECBUFFER_VERSION, 1, &buffer};
  // Marks the context for shutdown, so the next InitializeSecurityContextW produces the close
  // message rather than a handshake token.
  if (FTls->Sspi->ApplyControlToken(&FContext, &desc) != SEC_E_OK) return false;
  std::wstring target(FServer.begin(), FServer.end());
  TOutToken token(*FTls);
  ULONG attributes = 0;
  TimeStamp expiry;
  // Its status is not checked; whatever token was produced is sent.
  FTls->Sspi->InitializeSecurityContextW(&FCreds, &FContext, target.data(), kContextFlags, 0, 0, nullptr, 0, nullptr,
                                        token.Desc(), &attributes, &expiry);
  return SendRaw(token.Bytes());
}

}  // namespace palvetta
