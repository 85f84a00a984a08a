/*
 * Loads the network functions once, from system-folder libraries only. Every Winsock function must
 * be found, or the table stays empty and NetworkApi gives null. The SSPI table and the certificate
 * chain functions are optional, and their absence only turns off TLS. The table is built on first
 * use and shared by every caller.
 */
#include "crash/delivery/win/network_api.h"

namespace palvetta {
namespace {

HMODULE SystemLibrary(const wchar_t* name) { return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32); }

template <class TFunction>
bool Find(HMODULE library, const char* name, TFunction& function) {
  // A null library gives a null function, so a missing DLL shows up as a failed lookup.
  function = library ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
  return function != nullptr;
}

TNetworkApi Load() {
  TNetworkApi api;
  const HMODULE winsock = SystemLibrary(L"ws2_32.dll");
  // The && chain stops at the first missing function.
  const bool sockets = Find(winsock, "WSAStartup", api.Startup) && Find(winsock, "WSACleanup", api.Cleanup) &&
                       Find(winsock, "WSAGetLastError", api.GetLastError) &&
                       Find(winsock, "GetAddrInfoW", api.GetAddrInfo) &&
                       Find(winsock, "FreeAddrInfoW", api.FreeAddrInfo) && Find(winsock, "socket", api.Socket) &&
                       Find(winsock, "connect", api.Connect) && Find(winsock, "ioctlsocket", api.IoctlSocket) &&
                       Find(winsock, "select", api.Select) && Find(winsock, "send", api.Send) &&
                       Find(winsock, "recv", api.Recv) && Find(winsock, "closesocket", api.CloseSocket);
  // An empty table has Startup null, which NetworkApi reads as missing Winsock.
  if (!sockets) return {};
  INIT_SECURITY_INTERFACE_W initSecurity = nullptr;
  // The security table comes from calling the library's own initializer; without that initializer
  // Sspi stays null.
  if (Find(SystemLibrary(L"secur32.dll"), "InitSecurityInterfaceW", initSecurity)) api.Sspi = initSecurity();
  const HMODULE crypt = SystemLibrary(L"crypt32.dll");
  // These results are not checked; any missing function leaves TlsAvailable false.
  Find(crypt, "CertGetCertificateChain", api.GetCertificateChain);
  Find(crypt, "CertVerifyCertificateChainPolicy", api.VerifyChainPolicy);
  Find(crypt, "CertFreeCertificateChain", api.FreeCertificateChain);
  Find(crypt, "CertFreeCertificateContext", api.FreeCertificateContext);
  return api;
}

}  // namespace

const TNetworkApi* NetworkApi() noexcept {
  try {
    // A static local is initialized once, even across threads. If Load throws, the next call tries
    // again.
    static const TNetworkApi api = Load();
    return api.Startup ? &api : nullptr;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace palvetta
