#pragma once
// DNS questions over UDP (IPv4): one query, with a random identifier, sent to every
// server that resolves, and the replies waited for as long as servers have not answered,
// at most the reply wait after the last reply taken; a datagram that is no awaited reply
// does not extend the wait.

#include <cstdint>
#include <string>
#include <vector>

#include "crash/delivery/mail_exchanger_search.h"
#include "crash/delivery/win/winsock_library.h"

namespace palvetta {

class TUdpDnsQuery : public IDnsQuery {
 public:
  // winsock is started by the caller for the object's lifetime.
  TUdpDnsQuery(const TWinsockFunctions& winsock, uint16_t port, uint32_t replyWaitMs)
      : FWinsock(winsock), FPort(port), FReplyWaitMs(replyWaitMs) {}

  TDnsRecords Ask(const std::string& domain, uint16_t type, const std::vector<std::string>& servers) override;

 private:
  const TWinsockFunctions& FWinsock;
  uint16_t FPort;
  uint32_t FReplyWaitMs;
};

}  // namespace palvetta
