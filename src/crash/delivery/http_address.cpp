/*
 * Takes a configured server address apart into host, port and path, picks the port to connect to,
 * and checks whether a redirect's address is a plain http or https address. SplitHttpAddress
 * accepts anything and only reports a bad port through PortValid. IsWebAddress refuses whatever
 * its helpers do not recognise: the scheme is dropped first, then the host part, an optional port
 * and the tail are each checked on their own.
 */
#include "crash/delivery/http_address.h"

namespace palvetta {

THttpAddress SplitHttpAddress(std::u16string_view server) {
  THttpAddress address;
  // Everything up to the first "://" goes, whatever the scheme is.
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
  // A colon inside brackets belongs to an IPv6 address, so "[::1]" keeps its host whole while
  // "[::1]:8080" gives the port 8080.
  if (colon != std::u16string_view::npos && (bracket == std::u16string_view::npos || colon > bracket)) {
    const std::u16string_view digits = host.substr(colon + 1);
    uint32_t port = 0;
    for (const char16_t c : digits) {
      // Checked before each multiplication, so the value stays below 655360. "host:99999" ends at
      // 99999 and is invalid, "host:" leaves 0 and is invalid, and in both cases the host is still
      // cut at the colon.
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
  // Port is 0 both when the address gave none and when its port was invalid, so either falls back
  // on the configured one.
  if (address.Port != 0) return address.Port;
  if (configuredPort >= 1 && configuredPort <= 65535) return static_cast<uint16_t>(configuredPort);
  return secure ? 443 : 80;
}

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Drops a leading "http://" or "https://" in any case; false when the address has neither.
bool DropWebScheme(std::u16string_view& address) {
  for (const std::u16string_view scheme : {u"http://", u"https://"}) {
    if (address.size() < scheme.size()) continue;
    bool same = true;
    for (size_t i = 0; i < scheme.size() && same; ++i) {
      const char16_t c = address[i];
      same = (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c) == scheme[i];
    }
    if (same) {
      address.remove_prefix(scheme.size());
      return true;
    }
  }
  return false;
}

// Dot-separated labels of letters, digits and inner hyphens (IPv4 addresses among them).
bool IsHostName(std::u16string_view host) {
  if (host.empty() || host.size() > 253) return false;
  size_t label = 0;
  // The loop runs one step past the end so that the last label is checked like the others. host[i
  // - 1] and host[i - label] are the label's last and first characters, and neither may be a
  // hyphen.
  for (size_t i = 0; i <= host.size(); ++i) {
    const bool end = i == host.size() || host[i] == u'.';
    if (end) {
      if (label == 0 || label > 63 || host[i - 1] == u'-' || host[i - label] == u'-') return false;
      label = 0;
    } else if (IsAsciiLetter(host[i]) || IsDigit(host[i]) || host[i] == u'-') {
      ++label;
    } else {
      return false;
    }
  }
  return true;
}

// "[...]" of hex digits, colons and the dots of an embedded IPv4 address.
bool IsBracketedIpv6(std::u16string_view host) {
  // Four characters is the shortest, as in "[::]", and at least one colon is needed.
  if (host.size() < 4 || host.front() != u'[' || host.back() != u']') return false;
  bool colon = false;
  for (const char16_t c : host.substr(1, host.size() - 2)) {
    if (c == u':') colon = true;
    else if (!IsHexDigit(c) && c != u'.') return false;
  }
  return colon;
}

bool IsPort(std::u16string_view digits) {
  // At most five digits, so the sum cannot overflow. "0" and "65536" are refused.
  if (digits.empty() || digits.size() > 5) return false;
  uint32_t port = 0;
  for (const char16_t c : digits) {
    if (!IsDigit(c)) return false;
    port = port * 10 + (c - u'0');
  }
  return port >= 1 && port <= 65535;
}

// Path, query and fragment: the characters an address may hold unescaped, "%" with two
// hex digits. Quotes are left out too: the shell takes the address as a command line's
// text, where a quote could end it.
bool IsAddressTail(std::u16string_view tail) {
  constexpr std::u16string_view kAllowed = u"-._~!$&()*+,;=:@/?#";
  for (size_t i = 0; i < tail.size(); ++i) {
    const char16_t c = tail[i];
    if (c == u'%') {
      // Both hex digits must lie inside the tail, so a "%" or "%4" at the end is refused.
      if (i + 2 >= tail.size() || !IsHexDigit(tail[i + 1]) || !IsHexDigit(tail[i + 2])) return false;
      i += 2;
    } else if (!IsAsciiLetter(c) && !IsDigit(c) && kAllowed.find(c) == std::u16string_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::u16string_view address) {
  // Longer than any browser takes.
  constexpr size_t kMostLength = 2048;
  if (address.size() > kMostLength || !DropWebScheme(address)) return false;
  // The host ends at the first "/", "?" or "#". Because "@" is not a host character, "user@host/x"
  // fails as a host name.
  const size_t tailStart = address.find_first_of(u"/?#");
  std::u16string_view host = address.substr(0, tailStart);
  const std::u16string_view tail = tailStart == std::u16string_view::npos ? u"" : address.substr(tailStart);
  const size_t colon = host.rfind(u':');
  // A host written as "[...]" whole has no port to split. "[::1]:8080" does not end in "]", so its
  // port is checked, while a bare "::1" leaves the host ":" and fails.
  if (colon != std::u16string_view::npos && (host.back() != u']' || host.front() != u'[')) {
    if (!IsPort(host.substr(colon + 1))) return false;
    host = host.substr(0, colon);
  }
  return (IsHostName(host) || IsBracketedIpv6(host)) && IsAddressTail(tail);
}

}  // namespace palvetta
