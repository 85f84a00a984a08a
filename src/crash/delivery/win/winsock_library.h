#pragma once
// The Winsock functions the crash reporter's network clients (the DNS lookup and SMTP)
// call, taken from the system folder's ws2_32.dll when first needed, so that the program
// neither loads it at start nor takes a planted copy.

#include <winsock2.h>
#include <ws2tcpip.h>

namespace palvetta {

struct TWinsockFunctions {
  decltype(&::WSAStartup) Startup = nullptr;
  decltype(&::WSACleanup) Cleanup = nullptr;
  decltype(&::WSAGetLastError) LastError = nullptr;
  decltype(&::GetAddrInfoW) GetAddrInfo = nullptr;
  decltype(&::FreeAddrInfoW) FreeAddrInfo = nullptr;
  decltype(&::socket) Socket = nullptr;
  decltype(&::bind) Bind = nullptr;
  decltype(&::connect) Connect = nullptr;
  decltype(&::ioctlsocket) IoctlSocket = nullptr;
  decltype(&::select) Select = nullptr;
  decltype(&::send) Send = nullptr;
  decltype(&::recv) Receive = nullptr;
  decltype(&::sendto) SendTo = nullptr;
  decltype(&::recvfrom) ReceiveFrom = nullptr;
  decltype(&::closesocket) CloseSocket = nullptr;
};

// Loaded at the first call; nullptr when the library or one of the functions is missing.
// The caller makes sure the loader is free. Never throws.
const TWinsockFunctions* WinsockFunctions() noexcept;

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

// A socket closed when the object goes or another takes its place.
class TScopedSocket {
 public:
  explicit TScopedSocket(const TWinsockFunctions& winsock, SOCKET socket = INVALID_SOCKET)
      : FWinsock(winsock), FSocket(socket) {}
  ~TScopedSocket() { Reset(); }
  TScopedSocket(const TScopedSocket&) = delete;
  TScopedSocket& operator=(const TScopedSocket&) = delete;

  void Reset(SOCKET socket = INVALID_SOCKET) {
    if (FSocket != INVALID_SOCKET) FWinsock.CloseSocket(FSocket);
    FSocket = socket;
  }
  SOCKET Get() const { return FSocket; }
  explicit operator bool() const { return FSocket != INVALID_SOCKET; }

 private:
  const TWinsockFunctions& FWinsock;
  SOCKET FSocket;
};

}  // namespace palvetta
