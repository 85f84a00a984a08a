#pragma once
// Test certificates trusted as roots of the current user, for tests that talk TLS to a
// server of their own on this machine. The certificate is taken out again by the same
// test; other tests sharing the prefix never see a certificate they did not add.

#include <string>
#include <string_view>

namespace palvetta::test {

// The DER bytes of a certificate file, DER or PEM ("-----BEGIN CERTIFICATE-----"); empty
// when the file cannot be read or decoded.
std::string ReadCertificateFile(const std::wstring& path);

// Adds the certificate to the current user's "Root" store (replacing an equal one);
// RemoveRootCertificate takes that certificate out. False on failure.
bool TrustRootCertificate(std::string_view der);
bool RemoveRootCertificate(std::string_view der);

}  // namespace palvetta::test
