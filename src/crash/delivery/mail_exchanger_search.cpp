/*
 * Finds mail exchangers through DNS: configured servers are asked directly, and otherwise name
 * servers are found by following referrals from the root servers. In both cases the full domain is
 * asked first and the base domain after it.
 */
#include "crash/delivery/mail_exchanger_search.h"

#include "crash/delivery/mail_domain.h"

namespace palvetta {
namespace {

// Referrals followed after the first one from the root servers.
constexpr int kMaxReferrals = 10;

std::vector<std::string> ExchangersOf(const std::string& domain, const std::string& base,
                                      const std::vector<std::string>& servers, IDnsQuery& dns) {
  std::vector<std::string> exchangers = dns.Ask(domain, kDnsTypeMx, servers).Answers;
  // Only a second question when the base differs, as for a domain of three labels or fewer, where
  // both are the same.
  if (exchangers.empty() && base != domain) exchangers = dns.Ask(base, kDnsTypeMx, servers).Answers;
  return exchangers;
}

// The name servers of base, found by following referrals down from the root servers.
std::vector<std::string> NameServersFromRoot(const std::string& base, const std::vector<std::string>& rootServers,
                                             IDnsQuery& dns) {
  // The root servers answer with a referral to the top level's servers, which lands in Authority.
  const std::vector<std::string> topLevel = dns.Ask(base, kDnsTypeNs, rootServers).Authority;
  if (topLevel.empty()) return {};
  TDnsRecords records = dns.Ask(base, kDnsTypeNs, topLevel);
  // Each round follows the latest referral. The walk ends on answers, on a reply with no referral,
  // or after ten more rounds.
  for (int i = 0; i < kMaxReferrals && records.Answers.empty() && !records.Authority.empty(); ++i) {
    records = dns.Ask(base, kDnsTypeNs, records.Authority);
  }
  // When no server answered, the last referral's servers are taken as those of base.
  return records.Answers.empty() ? records.Authority : records.Answers;
}

}  // namespace

std::vector<std::string> FindMailExchangers(const std::string& address, const std::vector<std::string>& servers,
                                            const std::vector<std::string>& rootServers, IDnsQuery& dns) {
  const std::string domain = MailDomain(address);
  const std::string base = BaseDomain(domain);
  if (!servers.empty()) return ExchangersOf(domain, base, servers, dns);
  // The walk is for base, not the full domain, so a deeper domain is asked of base's servers.
  const std::vector<std::string> nameServers = NameServersFromRoot(base, rootServers, dns);
  if (nameServers.empty()) return {};
  return ExchangersOf(domain, base, nameServers, dns);
}

}  // namespace palvetta
