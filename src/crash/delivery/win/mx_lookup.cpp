/*
 * Finds the mail exchangers of a domain with the reporter's own UDP DNS client. The network to ask
 * is the system's, or one a TScopedDnsNetwork installs by swapping an atomic pointer to its own
 * copy. Each lookup copies whichever network is current, starts Winsock, and hands the servers to
 * FindMailExchangers under one deadline.
 */
#include "crash/delivery/win/mx_lookup.h"

#include <windows.h>

#include <atomic>

#include "crash/delivery/mail_exchanger_search.h"
#include "crash/delivery/win/dns_servers.h"
#include "crash/delivery/win/udp_dns_query.h"
#include "crash/delivery/win/winsock_library.h"
#include "crash/process/win/loader_lock.h"

namespace palvetta {
namespace {

constexpr DWORD kLoaderWaitMs = 250;

// Points at the innermost scoped replacement, or is null for the system network.
std::atomic<const TDnsNetwork*> gReplacement{nullptr};

}  // namespace

TDnsNetwork SystemDnsNetwork() {
  TDnsNetwork network;
  network.SystemServers = true;
  network.RootServers = {"198.41.0.4", "193.0.14.129"};  // a.root-servers.net, k.root-servers.net
  return network;
}

TDnsNetwork DnsNetwork() {
  const TDnsNetwork* replacement = gReplacement.load();
  // The network is returned by value, so the lookup works on its own copy.
  return replacement != nullptr ? *replacement : SystemDnsNetwork();
}

TScopedDnsNetwork::TScopedDnsNetwork(TDnsNetwork replacement)
    : FNetwork(std::move(replacement)), FPrevious(gReplacement.exchange(&FNetwork)) {}

TScopedDnsNetwork::~TScopedDnsNetwork() { gReplacement.store(FPrevious); }

std::vector<std::string> LookupMailExchangers(const std::string& address) {
  try {
    // Winsock, the IP helper and the random generator may still have to be loaded.
    if (LoaderLockBusy(kLoaderWaitMs)) return {};
    const TWinsockFunctions* winsock = WinsockFunctions();
    if (winsock == nullptr) return {};
    const TDnsNetwork network = DnsNetwork();
    const TWinsockSession session(*winsock);
    if (!session.Started()) return {};
    // The whole lookup, every referral and fallback, is one request with one end.
    const TRequestDeadline end;
    TUdpDnsQuery dns(*winsock, network.Port, network.ReplyWaitMs, end);
    // With SystemServers the configured servers are read at each lookup; otherwise the network's
    // own list is used, and it may be empty.
    const std::vector<std::string> servers = network.SystemServers ? SystemDnsServers() : network.Servers;
    return FindMailExchangers(address, servers, network.RootServers, dns);
  } catch (...) {
    return {};
  }
}

}  // namespace palvetta
