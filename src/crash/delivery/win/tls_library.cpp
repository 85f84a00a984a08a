/*
 * Loads the Schannel SSPI table and four certificate-chain functions once, from libraries of the
 * system folder only. They are handed out all together or not at all.
 */
#include "crash/delivery/win/tls_library.h"

#include "crash/delivery/win/system_function.h"

namespace palvetta {
namespace {

TTlsFunctions Load() {
  TTlsFunctions tls;
  INIT_SECURITY_INTERFACE_W initSecurity = nullptr;
  // Without InitSecurityInterfaceW there is no Schannel, so the result is an empty table, whose
  // null Sspi makes TlsFunctions answer null.
  if (!FindSystemFunction(LoadSystemLibrary(L"secur32.dll"), "InitSecurityInterfaceW", initSecurity)) return {};
  const HMODULE crypt = LoadSystemLibrary(L"crypt32.dll");
  const bool chains = FindSystemFunction(crypt, "CertGetCertificateChain", tls.GetCertificateChain) &&
                      FindSystemFunction(crypt, "CertVerifyCertificateChainPolicy", tls.VerifyChainPolicy) &&
                      FindSystemFunction(crypt, "CertFreeCertificateChain", tls.FreeCertificateChain) &&
                      FindSystemFunction(crypt, "CertFreeCertificateContext", tls.FreeCertificateContext);
  if (!chains) return {};
  // Sspi is set last, so a non-null Sspi means all four chain functions were found as well.
  tls.Sspi = initSecurity();
  return tls;
}

}  // namespace

const TTlsFunctions* TlsFunctions() noexcept {
  static const TTlsFunctions tls = Load();
  return tls.Sspi ? &tls : nullptr;
}

}  // namespace palvetta
