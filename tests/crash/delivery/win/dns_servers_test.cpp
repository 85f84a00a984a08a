// The system's DNS server list as the IP helper hands it over, and a lookup through a
// network that reaches nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crash/delivery/win/dns_servers.h"
#include "crash/delivery/win/mx_lookup.h"

namespace palvetta {
namespace {

using TNames = std::vector<std::string>;

void SetAddress(IP_ADDR_STRING& entry, const char* address) {
  std::memset(entry.IpAddress.String, 0, sizeof(entry.IpAddress.String));
  std::strncpy(entry.IpAddress.String, address, sizeof(entry.IpAddress.String));
}

TEST(DnsServersOf, CurrentServerFirstThenTheListWithoutEmptyOrRepeatedEntries) {
  IP_ADDR_STRING current = {}, second = {}, third = {}, fourth = {};
  FIXED_INFO info = {};
  SetAddress(info.DnsServerList, "192.0.2.1");
  info.DnsServerList.Next = &second;
  SetAddress(second, "192.0.2.2");
  second.Next = &third;
  SetAddress(third, "");
  third.Next = &fourth;
  SetAddress(fourth, "192.0.2.1");
  EXPECT_EQ(DnsServersOf(info), (TNames{"192.0.2.1", "192.0.2.2"}));

  SetAddress(current, "192.0.2.2");
  info.CurrentDnsServer = &current;
  EXPECT_EQ(DnsServersOf(info), (TNames{"192.0.2.2", "192.0.2.1"}));

  // All sixteen characters used, no terminating zero.
  SetAddress(info.DnsServerList, "");
  std::memcpy(info.DnsServerList.IpAddress.String, "255.255.255.255x", 16);
  info.DnsServerList.Next = nullptr;
  info.CurrentDnsServer = nullptr;
  EXPECT_EQ(DnsServersOf(info), TNames{"255.255.255.255x"});
}

TEST(LookupMailExchangers, ANetworkLeftAsConstructedFindsNothing) {
  const TScopedDnsNetwork nowhere{TDnsNetwork{}};
  EXPECT_TRUE(LookupMailExchangers("ann@ex.org").empty());
}

// A system without DNS servers could not resolve the root servers' names: they are known
// by address, each one a root server's address as the root hints Debian ships list it.
TEST(SystemDnsNetwork, KnowsTheRootServersByTheirAddressesInTheRootHints) {
  std::ifstream hints("Z:\\usr\\share\\dns\\root.hints");
  ASSERT_TRUE(hints) << "the root hints of the package dns-root-data";
  std::set<std::string> rootAddresses;
  for (std::string line; std::getline(hints, line);) {
    std::istringstream fields(line);
    std::string name, ttl, type, address;
    if (fields >> name >> ttl >> type >> address && type == "A" && name.find(".ROOT-SERVERS.NET.") != std::string::npos) {
      rootAddresses.insert(address);
    }
  }
  ASSERT_EQ(rootAddresses.size(), 13u);
  const TDnsNetwork network = SystemDnsNetwork();
  ASSERT_FALSE(network.RootServers.empty());
  for (const std::string& root : network.RootServers) EXPECT_EQ(rootAddresses.count(root), 1u) << root;
}

}  // namespace
}  // namespace palvetta
