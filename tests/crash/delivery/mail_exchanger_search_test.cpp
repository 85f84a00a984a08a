// The questions a mail-exchanger search asks, with a scripted DNS: the configured
// servers, the fallback on the last three labels, and the walk down from the root
// servers.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "crash/delivery/mail_domain.h"
#include "crash/delivery/mail_exchanger_search.h"

namespace palvetta {
namespace {

using TNames = std::vector<std::string>;

// Joins the names with commas, with no comma at either end; an empty list gives empty text. The
// questions are keyed with this same format.
std::string Joined(const TNames& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

// Answers "TYPE domain @servers" from its script and notes every question.
class TScriptedDns : public IDnsQuery {
 public:
  std::map<std::string, TDnsRecords> Script;
  TNames Asked;

  // Any type other than MX is written as "NS".
  TDnsRecords Ask(const std::string& domain, uint16_t type, const TNames& servers) override {
    const std::string question = (type == kDnsTypeMx ? "MX " : "NS ") + domain + " @" + Joined(servers);
    Asked.push_back(question);
    const auto found = Script.find(question);
    return found == Script.end() ? TDnsRecords{} : found->second;
  }
};

const TNames kServers = {"10.0.0.1", "10.0.0.2"};
const TNames kRoots = {"198.51.100.1", "198.51.100.2"};

TEST(MailDomain, TakesTheTextAfterTheFirstAtWithoutAClosingBracket) {
  const std::pair<const char*, const char*> cases[] = {
      {"ann@ex.org", "ex.org"}, {"Ann <ann@mail.ex.org>", "mail.ex.org"}, {"ex.org", "ex.org"},
      {"a@b@ex.org", "b@ex.org"}, {"ann@", ""},
  };
  for (const auto& [address, domain] : cases) EXPECT_EQ(MailDomain(address), domain) << address;
}

// Names of three labels or fewer come back unchanged, including the empty name.
TEST(BaseDomain, KeepsTheLastThreeLabels) {
  const std::pair<const char*, const char*> cases[] = {
      {"a.b.c.ex.org", "c.ex.org"}, {"b.c.ex.org", "c.ex.org"}, {"c.ex.org", "c.ex.org"},
      {"ex.org", "ex.org"},         {"org", "org"},             {"", ""},
  };
  for (const auto& [domain, base] : cases) EXPECT_EQ(BaseDomain(domain), base) << domain;
}

// With configured servers, MX is asked for the domain, and then for its last three labels only if
// that gives a different name. So "b.ex.org" is asked once. The trailing ">" of "w.a.b.ex.org>" is
// dropped before the first question. Records are written as the answer names first, then the
// authority names.
TEST(FindMailExchangers, AsksTheServersForTheDomainThenForItsLastThreeLabels) {
  struct TCase {
    const char* Name;
    const char* Address;
    std::map<std::string, TDnsRecords> Script;
    TNames Asked;
    TNames Found;
  };
  const std::string at = " @" + Joined(kServers);
  const TCase cases[] = {
      {"found for the domain", "ann@ex.org", {{"MX ex.org" + at, {{"mx1.ex.org", "mx2.ex.org"}, {}}}},
       {"MX ex.org" + at}, {"mx1.ex.org", "mx2.ex.org"}},
      {"found for the base", "ann@w.a.b.ex.org>", {{"MX b.ex.org" + at, {{"mx.ex.org"}, {}}}},
       {"MX w.a.b.ex.org" + at, "MX b.ex.org" + at}, {"mx.ex.org"}},
      {"three labels have no base to fall back on", "ann@b.ex.org", {},
       {"MX b.ex.org" + at}, {}},
      {"nowhere", "ann@a.b.ex.org", {}, {"MX a.b.ex.org" + at, "MX b.ex.org" + at}, {}},
  };
  for (const TCase& test : cases) {
    TScriptedDns dns;
    dns.Script = test.Script;
    EXPECT_EQ(FindMailExchangers(test.Address, kServers, kRoots, dns), test.Found) << test.Name;
    EXPECT_EQ(dns.Asked, test.Asked) << test.Name;
  }
}

// Without servers, NS for the base domain is asked first of the roots. Each authority list becomes
// the next set of servers, until an answer list names the servers. Those are then asked MX for the
// full domain and, failing that, for the base.
TEST(FindMailExchangers, WithoutServersWalksDownFromTheRoot) {
  TScriptedDns dns;
  dns.Script = {
      {"NS b.ex.org @198.51.100.1,198.51.100.2", {{}, {"tld1", "tld2"}}},
      {"NS b.ex.org @tld1,tld2", {{}, {"ex1"}}},
      {"NS b.ex.org @ex1", {{"ns1", "ns2"}, {}}},
      {"MX a.b.ex.org @ns1,ns2", {}},
      {"MX b.ex.org @ns1,ns2", {{"mx.ex.org"}, {}}},
  };
  EXPECT_EQ(FindMailExchangers("ann@a.b.ex.org", {}, kRoots, dns), TNames{"mx.ex.org"});
  EXPECT_EQ(dns.Asked, (TNames{"NS b.ex.org @198.51.100.1,198.51.100.2", "NS b.ex.org @tld1,tld2",
                               "NS b.ex.org @ex1", "MX a.b.ex.org @ns1,ns2", "MX b.ex.org @ns1,ns2"}));
}

// A root that answers nothing ends the search after its one question, with no mail exchangers.
TEST(FindMailExchangers, TheWalkEndsWithoutAReferralAndTakesTheLastReferralAsServers) {
  TScriptedDns silentRoot;
  EXPECT_TRUE(FindMailExchangers("ann@ex.org", {}, kRoots, silentRoot).empty());
  EXPECT_EQ(silentRoot.Asked.size(), 1u);

  // Referrals that never end: ten more are followed, then the last one serves.
  TScriptedDns endless;
  endless.Script = {{"NS ex.org @198.51.100.1,198.51.100.2", {{}, {"ns"}}},
                    {"NS ex.org @ns", {{}, {"ns"}}},
                    {"MX ex.org @ns", {{"mx.ex.org"}, {}}}};
  EXPECT_EQ(FindMailExchangers("ann@ex.org", {}, kRoots, endless), TNames{"mx.ex.org"});
  // The count is the root question, the first question to "ns", ten further referrals to "ns", and
  // one MX question. Since "ex.org" is its own base, MX is asked only once.
  EXPECT_EQ(endless.Asked.size(), 1u + 1u + 10u + 1u);
}

}  // namespace
}  // namespace palvetta
