#pragma once
// DNS messages over UDP (RFC 1035): the query for one question, and what a reply says
// about it. Replies come from the network: every count, length and name pointer is
// checked against the bytes received, and a reply is only believed when its identifier
// and question are those of the query.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace palvetta {

inline constexpr uint16_t kDnsTypeNs = 2;
inline constexpr uint16_t kDnsTypeMx = 15;
// The largest message a plain UDP query is answered with.
inline constexpr size_t kDnsUdpMessageSize = 512;

struct TDnsQuestion {
  std::string Domain;  // dotted, without a final "."
  uint16_t Type = kDnsTypeMx;
  uint16_t Id = 0;  // random for each query, so that a stray datagram is not taken for the reply
};

// The query message (recursion desired); empty when the domain cannot be written as a DNS
// name: an empty label, a label over 63 characters or a name over 253.
std::vector<uint8_t> BuildDnsQuery(const TDnsQuestion& question);

// The host names a reply gives.
struct TDnsRecords {
  // Targets of the answer records of the question's type, mail exchangers by preference
  // (lowest first, equal ones in the reply's order); records of other types (an alias)
  // and empty targets ("no mail here") are left out.
  std::vector<std::string> Answers;
  // For a name-server question: the name servers of the authority section (a referral).
  std::vector<std::string> Authority;
};

enum class TDnsReplyKind {
  drForeign,   // not a reply to this query (identifier or question differ, or unreadable)
  drFailed,    // the reply to it, with an error code or records that do not fit the bytes
  drAnswered,  // the reply to it, read (its lists may still be empty)
};

struct TDnsReply {
  TDnsReplyKind Kind = TDnsReplyKind::drForeign;
  TDnsRecords Records;
};

TDnsReply ReadDnsReply(std::span<const uint8_t> message, const TDnsQuestion& question);

}  // namespace palvetta
