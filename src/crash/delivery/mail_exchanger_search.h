#pragma once
// Finds the mail exchangers of a mail address's domain: through the DNS servers the
// system is configured with, or, without any, by walking down from the root name servers
// to the servers of the domain. Falls back on the domain's last three labels when the
// full domain has no exchanger.

#include <cstdint>
#include <string>
#include <vector>

#include "crash/delivery/dns_message.h"

namespace palvetta {

// Asks DNS servers one question.
class IDnsQuery {
 public:
  virtual ~IDnsQuery() = default;
  // The names of the first reply that gave any, from servers given as host names or
  // dotted addresses; empty lists when none did.
  virtual TDnsRecords Ask(const std::string& domain, uint16_t type, const std::vector<std::string>& servers) = 0;
};

// The host names of the exchangers, most preferred first; empty when none was found.
std::vector<std::string> FindMailExchangers(const std::string& address, const std::vector<std::string>& servers,
                                            const std::vector<std::string>& rootServers, IDnsQuery& dns);

}  // namespace palvetta
