/*
 * Adds and removes test certificates in the current user's system Root store. TRootStore holds
 * that store open for one call only. ReadCertificateFile turns a DER or PEM file into the DER
 * bytes that both store calls take.
 */
#include "support/win/trust_root_cert.h"

#include <windows.h>
#include <wincrypt.h>

#include <fstream>
#include <iterator>

namespace palvetta::test {
namespace {

class TRootStore {
 public:
  TRootStore()
      : FStore(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root")) {}
  ~TRootStore() {
    if (FStore) CertCloseStore(FStore, 0);
  }
  TRootStore(const TRootStore&) = delete;
  TRootStore& operator=(const TRootStore&) = delete;
  HCERTSTORE Get() const { return FStore; }

 private:
  HCERTSTORE FStore;
};

}  // namespace

std::string ReadCertificateFile(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // Without the PEM header, the bytes are returned as they are and taken for DER. A file that
  // cannot be read gives an empty string.
  if (bytes.find("-----BEGIN CERTIFICATE-----") == std::string::npos) return bytes;
  DWORD size = 0;
  // This first call, with a null buffer, only reports the size needed.
  if (!CryptStringToBinaryA(bytes.c_str(), static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64HEADER, nullptr,
                            &size, nullptr, nullptr)) {
    return {};
  }
  std::string der(size, '\0');
  if (!CryptStringToBinaryA(bytes.c_str(), static_cast<DWORD>(bytes.size()), CRYPT_STRING_BASE64HEADER,
                            reinterpret_cast<BYTE*>(der.data()), &size, nullptr, nullptr)) {
    return {};
  }
  // The decode may report fewer bytes than the first estimate, so the string is cut to that size.
  der.resize(size);
  return der;
}

bool TrustRootCertificate(std::string_view der) {
  const TRootStore store;
  // An empty der or an unopened store gives false with nothing added.
  // CERT_STORE_ADD_REPLACE_EXISTING lets a repeated add succeed.
  return store.Get() && !der.empty() &&
         CertAddEncodedCertificateToStore(store.Get(), X509_ASN_ENCODING,
                                          reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size()),
                                          CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
}

bool RemoveRootCertificate(std::string_view der) {
  const TRootStore store;
  if (!store.Get() || der.empty()) return false;
  const PCCERT_CONTEXT wanted = CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size()));
  if (!wanted) return false;
  const PCCERT_CONTEXT found =
      CertFindCertificateInStore(store.Get(), X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted, nullptr);
  CertFreeCertificateContext(wanted);
  // Deleting frees the context found.
  return found && CertDeleteCertificateFromStore(found);
}

}  // namespace palvetta::test
