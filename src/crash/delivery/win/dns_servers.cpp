#include "crash/delivery/win/dns_servers.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace palvetta {
namespace {

using TGetNetworkParams = DWORD(WINAPI*)(PFIXED_INFO, PULONG);

void Add(std::vector<std::string>& servers, const IP_ADDR_STRING& entry) {
  const char* text = entry.IpAddress.String;
  std::string address(text, strnlen(text, sizeof(entry.IpAddress.String)));
  if (!address.empty() && std::find(servers.begin(), servers.end(), address) == servers.end()) {
    servers.push_back(std::move(address));
  }
}

}  // namespace

std::vector<std::string> DnsServersOf(const FIXED_INFO& info) {
  std::vector<std::string> servers;
  if (info.CurrentDnsServer != nullptr) Add(servers, *info.CurrentDnsServer);
  for (const IP_ADDR_STRING* entry = &info.DnsServerList; entry != nullptr; entry = entry->Next) Add(servers, *entry);
  return servers;
}

std::vector<std::string> SystemDnsServers() {
  const HMODULE library = LoadLibraryExW(L"iphlpapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return {};
  std::vector<std::string> servers;
  const auto getNetworkParams =
      reinterpret_cast<TGetNetworkParams>(reinterpret_cast<void*>(GetProcAddress(library, "GetNetworkParams")));
  ULONG size = 0;
  if (getNetworkParams != nullptr && getNetworkParams(nullptr, &size) == ERROR_BUFFER_OVERFLOW && size > 0) {
    // Twice the size asked for: the list may grow between the two calls.
    std::vector<unsigned char> buffer(size_t{size} * 2);
    size = static_cast<ULONG>(buffer.size());
    auto* info = reinterpret_cast<FIXED_INFO*>(buffer.data());
    if (getNetworkParams(info, &size) == ERROR_SUCCESS) servers = DnsServersOf(*info);
  }
  FreeLibrary(library);
  return servers;
}

}  // namespace palvetta
