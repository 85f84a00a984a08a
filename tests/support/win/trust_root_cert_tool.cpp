// trust_root_cert add|remove CERTIFICATE: puts a test certificate (DER or PEM) into the
// current user's root store of the Wine prefix, or takes it out again. Exit code 0 on
// success, 1 on failure, 2 on bad arguments.
#include <windows.h>

#include <string>

#include "support/win/trust_root_cert.h"

int wmain(int argc, wchar_t** argv) {
  using namespace palvetta::test;
  if (argc != 3) return 2;
  const std::wstring command = argv[1];
  const std::string der = ReadCertificateFile(argv[2]);
  if (der.empty()) return 1;
  if (command == L"add") return TrustRootCertificate(der) ? 0 : 1;
  if (command == L"remove") return RemoveRootCertificate(der) ? 0 : 1;
  return 2;
}
