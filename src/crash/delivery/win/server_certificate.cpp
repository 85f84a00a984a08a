/*
 * Decides whether the server at the other end of a Schannel context may be trusted.
 * ServerCertificateTrusted takes the certificate the server presented out of the context, and
 * ChainTrusted builds its chain for server authentication and runs the SSL chain policy against
 * the host name. A failed query, a chain that cannot be built, or any policy error answers false.
 * The chain and the certificate are freed before the answer is returned.
 */
#include "crash/delivery/win/server_certificate.h"

#include <schannel.h>

namespace palvetta {
namespace {

bool ChainTrusted(const TTlsFunctions& tls, PCCERT_CONTEXT certificate, const std::u16string& host) {
  char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
  LPSTR usages[] = {serverAuth};
  CERT_CHAIN_PARA chainPara{};
  chainPara.cbSize = sizeof(chainPara);
  chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
  chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
  chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  // The server's own intermediate certificates come with its certificate's store.
  if (!tls.GetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainPara, 0, nullptr,
                               &chain)) {
    return false;
  }
  // char16_t and wchar_t are both 16 bits on Windows, so the code units are copied unchanged.
  std::wstring serverName(host.begin(), host.end());
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof(ssl);
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = serverName.data();
  CERT_CHAIN_POLICY_PARA policy{};
  policy.cbSize = sizeof(policy);
  policy.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS status{};
  status.cbSize = sizeof(status);
  const bool checked = tls.VerifyChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status);
  tls.FreeCertificateChain(chain);
  // The call succeeding only means the policy could be run; the verdict itself is in dwError,
  // where 0 means the chain passed.
  return checked && status.dwError == 0;
}

}  // namespace

bool ServerCertificateTrusted(const TTlsFunctions& tls, CtxtHandle& context, const std::u16string& host) {
  PCCERT_CONTEXT certificate = nullptr;
  if (tls.Sspi->QueryContextAttributesW(&context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK ||
      !certificate) {
    return false;
  }
  const bool trusted = ChainTrusted(tls, certificate, host);
  tls.FreeCertificateContext(certificate);
  return trusted;
}

}  // namespace palvetta
