/*
 * Tracks one DNS query sent to several servers. Each server added with AddServer is marked once it
 * has replied. Take ignores datagrams from unknown or already-answered endpoints, counts a
 * matching reply, and stops on the first answer that carries host records. Waiting tells the
 * caller when to stop listening.
 */
#include "crash/delivery/dns_exchange.h"

#include <algorithm>

namespace palvetta {

void TDnsExchange::AddServer(TDnsEndpoint server) { FServers.push_back({server}); }

// Example: with three servers, two failed replies keep it waiting, and the third reply ends the
// wait whatever it holds.
bool TDnsExchange::Waiting() const { return !FDone && FReplies < FServers.size(); }

bool TDnsExchange::Take(std::span<const uint8_t> datagram, TDnsEndpoint source) {
  if (FDone) return false;
  // A server asked twice (under two names) may reply twice.
  const auto server = std::find_if(FServers.begin(), FServers.end(), [&](const TServer& server) {
    // Only a server not yet marked can match, so a server added twice can reply once for each time
    // it was added.
    return server.Endpoint == source && !server.Replied;
  });
  if (server == FServers.end()) return false;
  TDnsReply reply = ReadDnsReply(datagram, FQuestion);
  // A datagram for another query leaves the server still awaited.
  if (reply.Kind == TDnsReplyKind::drForeign) return false;
  server->Replied = true;
  ++FReplies;
  // An answer with no records, or with a nonzero response code (drFailed), counts as a reply but
  // does not end the exchange.
  if (reply.Kind == TDnsReplyKind::drAnswered &&
      (!reply.Records.Answers.empty() || !reply.Records.Authority.empty())) {
    FResult = std::move(reply.Records);
    FDone = true;
  }
  return true;
}

}  // namespace palvetta
