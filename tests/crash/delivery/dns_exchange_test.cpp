// Which datagrams a query in flight takes as its servers' replies, and when it stops
// waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/delivery/dns_exchange.h"
#include "dns_reply_builder.h"

namespace palvetta {
namespace {

using TNames = std::vector<std::string>;
constexpr uint16_t kId = 0x5A5A;
// Both servers share an address and differ only in port, so only the port tells their replies
// apart.
constexpr TDnsEndpoint kFirst{0x7F000001, 5353}, kSecond{0x7F000001, 5354};

// A reply with one exchanger, host, at preference 10; its id defaults to the query's own.
std::vector<uint8_t> Exchangers(const char* host, uint16_t id = kId) {
  return TDnsReplyBuilder(id, "ex.org", kDnsTypeMx, 1).Mx(10, host).Bytes;
}

// A reply with no answers and response code 2, a server failure.
std::vector<uint8_t> Failure() { return TDnsReplyBuilder(kId, "ex.org", kDnsTypeMx, 0, 0, 2).Bytes; }

TDnsExchange TwoServers() {
  TDnsExchange exchange({"ex.org", kDnsTypeMx, kId});
  exchange.AddServer(kFirst);
  exchange.AddServer(kSecond);
  return exchange;
}

// A failure still counts as the first server's reply: Take returns true, but the exchange keeps
// waiting for the second server. Once an answer arrives the wait ends, and a later reply cannot
// replace it.
TEST(DnsExchange, AnErrorFromOneServerLeavesTheOtherToAnswer) {
  TDnsExchange exchange = TwoServers();
  EXPECT_TRUE(exchange.Take(Failure(), kFirst));
  EXPECT_TRUE(exchange.Waiting());
  EXPECT_TRUE(exchange.Take(Exchangers("mx.ex.org"), kSecond));
  EXPECT_FALSE(exchange.Waiting());
  EXPECT_EQ(exchange.Result().Answers, TNames{"mx.ex.org"});
  // The first answer stands.
  EXPECT_FALSE(exchange.Take(Exchangers("late.ex.org"), kFirst));
  EXPECT_EQ(exchange.Result().Answers, TNames{"mx.ex.org"});
}

// Each stray is refused in turn on the same exchange, and none of them uses up a server's reply:
// the first server's real answer is still taken afterwards.
TEST(DnsExchange, IgnoresDatagramsThatAreNoServersReplyAndWaitsOn) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Bytes;
    TDnsEndpoint Source;
  };
  const TCase strays[] = {
      {"unknown address", Exchangers("evil.ex.org"), {0x7F000002, 5353}},
      {"unknown port", Exchangers("evil.ex.org"), {0x7F000001, 53}},
      {"other identifier", Exchangers("evil.ex.org", kId ^ 1), kFirst},
      {"garbage", {1, 2, 3}, kFirst},
  };
  TDnsExchange exchange = TwoServers();
  for (const TCase& stray : strays) {
    EXPECT_FALSE(exchange.Take(stray.Bytes, stray.Source)) << stray.Name;
    EXPECT_TRUE(exchange.Waiting()) << stray.Name;
  }
  EXPECT_TRUE(exchange.Take(Exchangers("mx.ex.org"), kFirst));
  EXPECT_EQ(exchange.Result().Answers, TNames{"mx.ex.org"});
}

// An answer with no records counts as a reply. Once each server added has replied, with nothing or
// with an error, the wait ends with no answers.
TEST(DnsExchange, EachSendGetsOneReplyAndEmptyRepliesEndTheWait) {
  TDnsExchange exchange = TwoServers();
  const std::vector<uint8_t> empty = TDnsReplyBuilder(kId, "ex.org", kDnsTypeMx, 0).Bytes;
  EXPECT_TRUE(exchange.Take(empty, kFirst));
  EXPECT_FALSE(exchange.Take(Failure(), kFirst));  // a second reply of the same send
  EXPECT_TRUE(exchange.Waiting());
  EXPECT_TRUE(exchange.Take(Failure(), kSecond));
  EXPECT_FALSE(exchange.Waiting());
  EXPECT_TRUE(exchange.Result().Answers.empty());
}

// Adding the same endpoint twice makes two sends, so it may reply twice. Its failure does not end
// the wait, and its answer is then taken.
TEST(DnsExchange, ServerAskedTwiceMayReplyTwice) {
  TDnsExchange exchange({"ex.org", kDnsTypeMx, kId});
  exchange.AddServer(kFirst);
  exchange.AddServer(kFirst);
  EXPECT_TRUE(exchange.Take(Failure(), kFirst));
  EXPECT_TRUE(exchange.Waiting());
  EXPECT_TRUE(exchange.Take(Exchangers("mx.ex.org"), kFirst));
  EXPECT_EQ(exchange.Result().Answers, TNames{"mx.ex.org"});
}

TEST(DnsExchange, WithoutServersThereIsNothingToWaitFor) {
  const TDnsExchange exchange({"ex.org", kDnsTypeMx, kId});
  EXPECT_FALSE(exchange.Waiting());
}

}  // namespace
}  // namespace palvetta
