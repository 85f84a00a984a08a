#pragma once
// The mail exchangers of a mail address's domain, found with the reporter's own DNS
// client over UDP (IPv4): for the SMTP client that delivers straight to the recipients'
// servers.

#include <cstdint>
#include <string>
#include <vector>

namespace palvetta {

// Where the lookup sends its questions. The program uses SystemDnsNetwork(); tests put
// servers of their own in its place. A network left as constructed reaches nothing.
struct TDnsNetwork {
  bool SystemServers = false;        // the servers the system is configured with, not Servers
  std::vector<std::string> Servers;  // host names or dotted addresses; none: walk from the root servers
  std::vector<std::string> RootServers;
  uint16_t Port = 53;
  uint32_t ReplyWaitMs = 5000;  // for each reply
};

// The system's servers, and two root servers by address: a system without DNS servers
// could not resolve their names.
TDnsNetwork SystemDnsNetwork();

// The network in use: the system's unless a TScopedDnsNetwork replaced it.
TDnsNetwork DnsNetwork();

// Puts a replacement in place for its lifetime; nests. Lookups started while it changes
// use either.
class TScopedDnsNetwork {
 public:
  explicit TScopedDnsNetwork(TDnsNetwork replacement);
  ~TScopedDnsNetwork();
  TScopedDnsNetwork(const TScopedDnsNetwork&) = delete;
  TScopedDnsNetwork& operator=(const TScopedDnsNetwork&) = delete;

 private:
  TDnsNetwork FNetwork;
  const TDnsNetwork* FPrevious;
};

// The host names (8-bit text) of the exchangers of the address's domain, most preferred
// first. The address may end in ">"; when the domain has no exchanger its last three
// labels are asked. Empty when none was found or the network cannot be used; never throws.
std::vector<std::string> LookupMailExchangers(const std::string& address);

}  // namespace palvetta
