#include "crash/delivery/http_address.h"

namespace palvetta {

THttpAddress SplitHttpAddress(std::u16string_view server) {
  THttpAddress address;
  if (const size_t scheme = server.find(u"://"); scheme != std::u16string_view::npos) {
    server.remove_prefix(scheme + 3);
  }
  std::u16string_view host = server;
  if (const size_t slash = server.find(u'/'); slash != std::u16string_view::npos) {
    address.Path = server.substr(slash);
    host = server.substr(0, slash);
  }
  const size_t bracket = host.rfind(u']');
  const size_t colon = host.rfind(u':');
  if (colon != std::u16string_view::npos && (bracket == std::u16string_view::npos || colon > bracket)) {
    const std::u16string_view digits = host.substr(colon + 1);
    uint32_t port = 0;
    for (const char16_t c : digits) {
      if (c < u'0' || c > u'9' || port > 65535) {
        port = 0;
        break;
      }
      port = port * 10 + (c - u'0');
    }
    address.PortValid = port >= 1 && port <= 65535;
    address.Port = address.PortValid ? static_cast<uint16_t>(port) : 0;
    host = host.substr(0, colon);
  }
  address.Host = host;
  return address;
}

uint16_t HttpPortToUse(const THttpAddress& address, uint32_t configuredPort, bool secure) {
  if (address.Port != 0) return address.Port;
  if (configuredPort >= 1 && configuredPort <= 65535) return static_cast<uint16_t>(configuredPort);
  return secure ? 443 : 80;
}

bool IsWebAddress(std::u16string_view address) {
  const auto startsWith = [&](std::u16string_view prefix) {
    if (address.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char16_t c = address[i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsWith(u"http://") || startsWith(u"https://");
}

}  // namespace palvetta
