// Feeds arbitrary bytes as a DNS reply to a mail-exchanger and a name-server question for
// "ex.org" (with the message's own identifier, so that the fuzzer reaches the records).
// Whatever the bytes, the reader stays within them, and every name it gives could be
// asked about in a query of its own.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "crash/delivery/dns_exchange.h"
#include "crash/delivery/dns_message.h"

using namespace palvetta;

namespace {

void CheckNames(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (BuildDnsQuery({name, kDnsTypeMx, 0}).empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> message(data, size);
  const uint16_t id = size >= 2 ? static_cast<uint16_t>(data[0] << 8 | data[1]) : 0;
  for (const uint16_t type : {kDnsTypeMx, kDnsTypeNs}) {
    const TDnsQuestion question = {"ex.org", type, id};
    const TDnsReply reply = ReadDnsReply(message, question);
    CheckNames(reply.Records.Answers);
    CheckNames(reply.Records.Authority);
    if (reply.Kind != TDnsReplyKind::drAnswered && (!reply.Records.Answers.empty() || !reply.Records.Authority.empty())) {
      std::abort();
    }
    if (type == kDnsTypeMx && !reply.Records.Authority.empty()) std::abort();

    TDnsExchange exchange(question);
    exchange.AddServer({1, 53});
    const bool taken = exchange.Take(message, {1, 53});
    if (taken != (reply.Kind != TDnsReplyKind::drForeign) || exchange.Waiting() == taken) std::abort();
  }
  return 0;
}
