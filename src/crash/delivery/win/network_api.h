#pragma once
// The system functions an SMTP session needs: Winsock, the SSPI table (Schannel) and the
// certificate chain engine, looked up at the first send from libraries of the system
// folder only, so that the program neither loads them at start nor takes a planted copy.

#include <winsock2.h>
#include <ws2tcpip.h>
#define SECURITY_WIN32
#include <security.h>
#include <wincrypt.h>

namespace palvetta {

struct TNetworkApi {
  decltype(&WSAStartup) Startup = nullptr;
  decltype(&WSACleanup) Cleanup = nullptr;
  decltype(&WSAGetLastError) GetLastError = nullptr;
  decltype(&GetAddrInfoW) GetAddrInfo = nullptr;
  decltype(&FreeAddrInfoW) FreeAddrInfo = nullptr;
  decltype(&socket) Socket = nullptr;
  decltype(&connect) Connect = nullptr;
  decltype(&ioctlsocket) IoctlSocket = nullptr;
  decltype(&select) Select = nullptr;
  decltype(&send) Send = nullptr;
  decltype(&recv) Recv = nullptr;
  decltype(&closesocket) CloseSocket = nullptr;
  // Null when secur32.dll or crypt32.dll is missing: then no TLS.
  PSecurityFunctionTableW Sspi = nullptr;
  decltype(&CertGetCertificateChain) GetCertificateChain = nullptr;
  decltype(&CertVerifyCertificateChainPolicy) VerifyChainPolicy = nullptr;
  decltype(&CertFreeCertificateChain) FreeCertificateChain = nullptr;
  decltype(&CertFreeCertificateContext) FreeCertificateContext = nullptr;

  bool TlsAvailable() const {
    return Sspi && GetCertificateChain && VerifyChainPolicy && FreeCertificateChain && FreeCertificateContext;
  }
};

// The functions, or null when Winsock itself is missing. Never throws.
const TNetworkApi* NetworkApi() noexcept;

}  // namespace palvetta
