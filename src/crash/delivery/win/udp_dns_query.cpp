/*
 * Answers a DNS question over IPv4 UDP. One query with a random id goes from one bound socket to
 * each listed server that resolves, and select waits for the replies. A TDnsExchange learns which
 * servers really got the query, judges each datagram against them and yields the records. The wait
 * ends at the earlier of the reply wait and the lookup's end given by the TRequestDeadline.
 */
#include "crash/delivery/win/udp_dns_query.h"

#include <windows.h>

#include <array>
#include <optional>

#include "crash/delivery/dns_exchange.h"
#include "crash/delivery/win/system_random.h"

namespace palvetta {
namespace {

// Network byte order, without ws2_32's own converters.
uint16_t NetworkOrder16(uint16_t value) { return __builtin_bswap16(value); }
// A plain byte swap, which gives network order on the little-endian hosts Windows runs on.
uint32_t NetworkOrder32(uint32_t value) { return __builtin_bswap32(value); }

// The server's IPv4 address (in network order): a dotted address as it stands, else
// through the system's resolver.
std::optional<uint32_t> ResolveServer(const TWinsockFunctions& winsock, const std::string& server) {
  // Host names are ASCII; any other byte keeps its value.
  std::wstring host;
  // Widening byte by byte keeps ASCII as it is, with no code-page conversion.
  for (const unsigned char c : server) host += static_cast<wchar_t>(c);
  // A numeric address is tried first, so a dotted address never goes to a name lookup; only then
  // is the name resolved.
  for (const int flags : {AI_NUMERICHOST, 0}) {
    ADDRINFOW hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = flags;
    ADDRINFOW* found = nullptr;
    // A failed attempt falls through to the next flags. After both fail, there is no address.
    if (winsock.GetAddrInfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) continue;
    std::optional<uint32_t> address;
    // Checked before the cast, so a non-IPv4 or short address is never read as a sockaddr_in.
    if (found->ai_family == AF_INET && found->ai_addrlen >= sizeof(sockaddr_in)) {
      address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    }
    // The list is freed whether or not its first entry was usable; later entries are not tried.
    winsock.FreeAddrInfo(found);
    if (address) return address;
  }
  return std::nullopt;
}

}  // namespace

TDnsRecords TUdpDnsQuery::Ask(const std::string& domain, uint16_t type, const std::vector<std::string>& servers) {
  // A lookup that is already over sends nothing.
  if (FEnd.Over()) return {};
  uint16_t id = 0;
  // The id is what ties replies to this query, so no query goes out without a random one.
  if (!SystemRandomBytes(&id, sizeof(id))) return {};
  TDnsExchange exchange({domain, type, id});
  const std::vector<uint8_t> query = BuildDnsQuery(exchange.Question());
  // An empty encoded query is taken as failure.
  if (query.empty()) return {};

  const TScopedSocket socket(FWinsock, FWinsock.Socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  if (!socket) return {};
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  // A bind with every field zero takes any local address and an ephemeral port, so the socket has
  // its port before the first send and the reply loop.
  if (FWinsock.Bind(socket.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) return {};

  for (const std::string& server : servers) {
    if (server.empty()) continue;
    const std::optional<uint32_t> address = ResolveServer(FWinsock, server);
    if (!address) continue;
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = NetworkOrder16(FPort);
    to.sin_addr.s_addr = *address;
    const int sent = FWinsock.SendTo(socket.Get(), reinterpret_cast<const char*>(query.data()),
                                     static_cast<int>(query.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                                     sizeof(to));
    // A server is registered with the exchange only when it got the whole query. It is registered
    // in host order, the form in which reply sources are compared.
    if (sent == static_cast<int>(query.size())) exchange.AddServer({NetworkOrder32(*address), FPort});
  }

  std::array<uint8_t, kDnsUdpMessageSize> buffer;
  // The first wait runs from the last send; each reply that is taken starts it again.
  ULONGLONG deadline = GetTickCount64() + FReplyWaitMs;
  while (exchange.Waiting()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) break;
    // The wait is also limited by the lookup's end; an answer of zero ends the loop.
    const DWORD left = FEnd.NextWaitMs(static_cast<DWORD>(deadline - now));
    if (left == 0) break;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket.Get(), &readable);
    // Example: 2500 ms left becomes 2 s and 500000 µs.
    timeval wait = {static_cast<long>(left / 1000), static_cast<long>(left % 1000 * 1000)};
    // Winsock ignores select's first argument; only this one socket is watched.
    const int ready = FWinsock.Select(0, &readable, nullptr, nullptr, &wait);
    if (ready < 0) break;
    // A select that timed out goes round again, so both deadlines are checked anew.
    if (ready == 0) continue;
    sockaddr_in from = {};
    int fromSize = sizeof(from);
    const int received = FWinsock.ReceiveFrom(socket.Get(), reinterpret_cast<char*>(buffer.data()),
                                              static_cast<int>(buffer.size()), 0, reinterpret_cast<sockaddr*>(&from),
                                              &fromSize);
    if (received == SOCKET_ERROR) {
      // A datagram larger than any plain reply, or the echo of an unreachable server: the
      // other servers may still answer.
      const int error = FWinsock.LastError();
      if (error == WSAEMSGSIZE || error == WSAECONNRESET) continue;
      break;
    }
    // Only IPv4 sources can match a registered server.
    if (from.sin_family != AF_INET) continue;
    // Converted to host order to match the endpoints given to AddServer.
    const TDnsEndpoint source = {NetworkOrder32(from.sin_addr.s_addr), NetworkOrder16(from.sin_port)};
    if (exchange.Take(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(received)), source)) {
      // Only a reply the exchange took extends the wait; stray or rejected datagrams do not.
      deadline = GetTickCount64() + FReplyWaitMs;
    }
  }
  return exchange.Result();
}

}  // namespace palvetta
