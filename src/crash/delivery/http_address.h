#pragma once
// Where an upload goes: the configured server address taken apart.

#include <cstdint>
#include <string>
#include <string_view>

namespace palvetta {

struct THttpAddress {
  std::u16string Host;  // name or address, an IPv6 address in brackets as written
  uint16_t Port = 0;    // 0: the scheme's default
  std::u16string Path;  // from the first "/" after the host on; empty when none
  bool PortValid = true;  // false: a ":" after the host without a port number 1..65535
};

// "scheme://host:port/path": a leading scheme (up to and including "://") is dropped, the
// path begins at the first "/" after the host, and a port after the host's last ":"
// (outside brackets) is split off.
THttpAddress SplitHttpAddress(std::u16string_view server);

// The port to connect to: the address's own, else the configured one, else 443 with TLS
// and 80 without.
uint16_t HttpPortToUse(const THttpAddress& address, uint32_t configuredPort, bool secure);

// Whether the address is a well-formed http or https address (the scheme in any case): a
// host name, an IPv4 address or an IPv6 address in brackets, an optional port 1..65535,
// then path, query and fragment of printable ASCII with "%" only before two hex digits.
// Blanks, quotes, backslashes, control characters, user names ("@" before the host) and
// anything else the shell could read as more than one address are refused: these are the
// only addresses a redirect may take to the user's browser.
bool IsWebAddress(std::u16string_view address);

}  // namespace palvetta
