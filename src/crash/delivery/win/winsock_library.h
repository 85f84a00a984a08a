#pragma once
// The Winsock functions the crash reporter's network clients call, taken from the system
// folder's ws2_32.dll: a library planted beside the program would see every report sent.

#include <winsock2.h>
#include <ws2tcpip.h>

namespace palvetta {

struct TWinsockFunctions {
  decltype(&::WSAStartup) Startup = nullptr;
  decltype(&::WSACleanup) Cleanup = nullptr;
  decltype(&::WSAGetLastError) LastError = nullptr;
  decltype(&::socket) Socket = nullptr;
  decltype(&::bind) Bind = nullptr;
  decltype(&::sendto) SendTo = nullptr;
  decltype(&::recvfrom) ReceiveFrom = nullptr;
  decltype(&::select) Select = nullptr;
  decltype(&::closesocket) CloseSocket = nullptr;
  decltype(&::getaddrinfo) GetAddrInfo = nullptr;
  decltype(&::freeaddrinfo) FreeAddrInfo = nullptr;
};

// Loaded at the first call; nullptr when the library or one of the functions is missing.
// The caller makes sure the loader is free.
const TWinsockFunctions* WinsockFunctions();

// Winsock 2.2 started for the object's lifetime.
class TWinsockSession {
 public:
  explicit TWinsockSession(const TWinsockFunctions& winsock);
  ~TWinsockSession();
  TWinsockSession(const TWinsockSession&) = delete;
  TWinsockSession& operator=(const TWinsockSession&) = delete;

  bool Started() const { return FStarted; }

 private:
  const TWinsockFunctions& FWinsock;
  bool FStarted = false;
};

// A socket closed when the object goes.
class TScopedSocket {
 public:
  TScopedSocket(const TWinsockFunctions& winsock, SOCKET socket) : FWinsock(winsock), FSocket(socket) {}
  ~TScopedSocket() {
    if (FSocket != INVALID_SOCKET) FWinsock.CloseSocket(FSocket);
  }
  TScopedSocket(const TScopedSocket&) = delete;
  TScopedSocket& operator=(const TScopedSocket&) = delete;

  SOCKET Get() const { return FSocket; }
  explicit operator bool() const { return FSocket != INVALID_SOCKET; }

 private:
  const TWinsockFunctions& FWinsock;
  SOCKET FSocket;
};

}  // namespace palvetta
