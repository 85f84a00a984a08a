#pragma once
// The system functions TLS needs beside Winsock: the SSPI table (Schannel) and the
// certificate chain engine, looked up at the first TLS session from libraries of the
// system folder only.

#include <windows.h>
#define SECURITY_WIN32
#include <security.h>
#include <wincrypt.h>

namespace palvetta {

struct TTlsFunctions {
  PSecurityFunctionTableW Sspi = nullptr;
  decltype(&CertGetCertificateChain) GetCertificateChain = nullptr;
  decltype(&CertVerifyCertificateChainPolicy) VerifyChainPolicy = nullptr;
  decltype(&CertFreeCertificateChain) FreeCertificateChain = nullptr;
  decltype(&CertFreeCertificateContext) FreeCertificateContext = nullptr;
};

// The functions, or null when secur32.dll or crypt32.dll (or one of the functions) is
// missing: then no TLS. Never throws.
const TTlsFunctions* TlsFunctions() noexcept;

}  // namespace palvetta
