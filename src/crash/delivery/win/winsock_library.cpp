#include "crash/delivery/win/winsock_library.h"

#include <windows.h>

namespace palvetta {
namespace {

template <class TFunction>
bool Find(HMODULE library, const char* name, TFunction& function) {
  function = reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  return function != nullptr;
}

TWinsockFunctions Load() {
  TWinsockFunctions functions;
  const HMODULE library = LoadLibraryExW(L"ws2_32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return {};
  const bool complete = Find(library, "WSAStartup", functions.Startup) &&
                        Find(library, "WSACleanup", functions.Cleanup) &&
                        Find(library, "WSAGetLastError", functions.LastError) &&
                        Find(library, "socket", functions.Socket) && Find(library, "bind", functions.Bind) &&
                        Find(library, "sendto", functions.SendTo) &&
                        Find(library, "recvfrom", functions.ReceiveFrom) &&
                        Find(library, "select", functions.Select) &&
                        Find(library, "closesocket", functions.CloseSocket) &&
                        Find(library, "getaddrinfo", functions.GetAddrInfo) &&
                        Find(library, "freeaddrinfo", functions.FreeAddrInfo);
  return complete ? functions : TWinsockFunctions{};
}

}  // namespace

const TWinsockFunctions* WinsockFunctions() {
  // The library stays loaded: a later send needs it again.
  static const TWinsockFunctions functions = Load();
  return functions.Startup != nullptr ? &functions : nullptr;
}

TWinsockSession::TWinsockSession(const TWinsockFunctions& winsock) : FWinsock(winsock) {
  WSADATA data;
  FStarted = FWinsock.Startup(MAKEWORD(2, 2), &data) == 0;
}

TWinsockSession::~TWinsockSession() {
  if (FStarted) FWinsock.Cleanup();
}

}  // namespace palvetta
