#pragma once
// DNS questions over UDP (IPv4): one query, with a random identifier, sent to every
// server that resolves, and the replies waited for as long as servers have not answered,
// at most the reply wait after the last reply taken; a datagram that is no awaited reply
// does not extend the wait. No wait goes past the end of the lookup the query is part of.

#include <cstdint>
#include <string>
#include <vector>

#include "crash/delivery/mail_exchanger_search.h"
#include "crash/delivery/win/request_deadline.h"
#include "crash/delivery/win/winsock_library.h"

namespace palvetta {

class TUdpDnsQuery : public IDnsQuery {
 public:
  // winsock is started by the caller for the object's lifetime, and so is the lookup's end.
  TUdpDnsQuery(const TWinsockFunctions& winsock, uint16_t port, uint32_t replyWaitMs, const TRequestDeadline& end)
      : FWinsock(winsock), FPort(port), FReplyWaitMs(replyWaitMs), FEnd(end) {}

  TDnsRecords Ask(const std::string& domain, uint16_t type, const std::vector<std::string>& servers) override;

 private:
  const TWinsockFunctions& FWinsock;
  uint16_t FPort;
  uint32_t FReplyWaitMs;
  const TRequestDeadline& FEnd;
};

}  // namespace palvetta
