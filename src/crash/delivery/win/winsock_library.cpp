/*
 * Looks up every Winsock function the clients need, once, from the system copy of ws2_32.dll, into
 * one static table that is either complete or empty. TWinsockSession pairs WSAStartup with
 * WSACleanup. Sessions and sockets keep references into that table, which lasts for the rest of
 * the process.
 */
#include "crash/delivery/win/winsock_library.h"

#include "crash/delivery/win/system_function.h"

namespace palvetta {
namespace {

TWinsockFunctions Load() {
  TWinsockFunctions functions;
  const HMODULE library = LoadSystemLibrary(L"ws2_32.dll");
  // The && chain stops at the first name not found, leaving the later pointers null; the table is
  // then thrown away below.
  const bool complete = FindSystemFunction(library, "WSAStartup", functions.Startup) &&
                        FindSystemFunction(library, "WSACleanup", functions.Cleanup) &&
                        FindSystemFunction(library, "WSAGetLastError", functions.LastError) &&
                        FindSystemFunction(library, "GetAddrInfoW", functions.GetAddrInfo) &&
                        FindSystemFunction(library, "FreeAddrInfoW", functions.FreeAddrInfo) &&
                        FindSystemFunction(library, "socket", functions.Socket) &&
                        FindSystemFunction(library, "bind", functions.Bind) &&
                        FindSystemFunction(library, "connect", functions.Connect) &&
                        FindSystemFunction(library, "ioctlsocket", functions.IoctlSocket) &&
                        FindSystemFunction(library, "select", functions.Select) &&
                        FindSystemFunction(library, "send", functions.Send) &&
                        FindSystemFunction(library, "recv", functions.Receive) &&
                        FindSystemFunction(library, "sendto", functions.SendTo) &&
                        FindSystemFunction(library, "recvfrom", functions.ReceiveFrom) &&
                        FindSystemFunction(library, "closesocket", functions.CloseSocket);
  return complete ? functions : TWinsockFunctions{};
}

}  // namespace

const TWinsockFunctions* WinsockFunctions() noexcept {
  // The library stays loaded: a later send needs it again.
  static const TWinsockFunctions functions = Load();
  // Startup is null only when Load returned the empty table, so it stands for the whole set; a
  // failed load is not retried on later calls.
  return functions.Startup != nullptr ? &functions : nullptr;
}

TWinsockSession::TWinsockSession(const TWinsockFunctions& winsock) : FWinsock(winsock) {
  WSADATA data;
  // Cleanup is owed only when this returns 0; a failed start leaves FStarted false and the
  // destructor skips it.
  FStarted = FWinsock.Startup(MAKEWORD(2, 2), &data) == 0;
}

TWinsockSession::~TWinsockSession() {
  if (FStarted) FWinsock.Cleanup();
}

}  // namespace palvetta
