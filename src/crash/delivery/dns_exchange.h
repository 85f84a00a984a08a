#pragma once
// One DNS question sent to several servers, and the datagrams that come back: only a
// reply from a server the query went to (address and port), with the query's identifier
// and question, counts, and each send's once. The first reply that names hosts is the
// result; a server that answers with an error or with nothing is one server less to wait
// for.

#include <cstdint>
#include <span>
#include <vector>

#include "crash/delivery/dns_message.h"

namespace palvetta {

struct TDnsEndpoint {
  uint32_t Address = 0;  // IPv4, in host order
  uint16_t Port = 0;
  bool operator==(const TDnsEndpoint&) const = default;
};

class TDnsExchange {
 public:
  explicit TDnsExchange(TDnsQuestion question) : FQuestion(std::move(question)) {}

  const TDnsQuestion& Question() const { return FQuestion; }

  // A server the query was sent to.
  void AddServer(TDnsEndpoint server);

  // True while no result is in and a server has not replied yet.
  bool Waiting() const;

  // Takes a datagram from source; true when it was the reply of a server still awaited.
  bool Take(std::span<const uint8_t> datagram, TDnsEndpoint source);

  // The names of the first reply that gave any; empty lists when none did.
  const TDnsRecords& Result() const { return FResult; }

 private:
  struct TServer {
    TDnsEndpoint Endpoint;
    bool Replied = false;
  };

  TDnsQuestion FQuestion;
  std::vector<TServer> FServers;
  size_t FReplies = 0;
  bool FDone = false;
  TDnsRecords FResult;
};

}  // namespace palvetta
