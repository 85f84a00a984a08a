#pragma once
// The DNS servers the system is configured with.

#include <winsock2.h>
#include <iphlpapi.h>

#include <string>
#include <vector>

namespace palvetta {

// The current server first, then the others of the list; empty and repeated addresses
// left out.
std::vector<std::string> DnsServersOf(const FIXED_INFO& info);

// The system's list through the IP helper library (from the system folder); empty when it
// cannot be had. The caller makes sure the loader is free.
std::vector<std::string> SystemDnsServers();

}  // namespace palvetta
