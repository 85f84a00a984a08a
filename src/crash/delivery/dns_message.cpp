/*
 * Builds DNS queries and reads their replies. BuildDnsQuery writes a one-question query with
 * recursion desired. ReadDnsReply checks that a datagram answers exactly that question, then reads
 * the answer records, plus the authority records for NS queries, into host names. MX hosts are
 * ordered by preference. TMessageReader bounds-checks every read, so a short or malformed message
 * yields nothing instead of reading past its end.
 */
#include "crash/delivery/dns_message.h"

#include <algorithm>
#include <optional>

namespace palvetta {
namespace {

constexpr size_t kHeaderSize = 12;
// The largest label length, below the 0x40 and 0xC0 length-byte prefixes.
constexpr size_t kMaxLabel = 63;
constexpr size_t kMaxNameText = 253;
// A name's encoded length, counting every length byte and the final zero byte.
constexpr size_t kMaxNameWire = 255;
// A name has at most 127 labels; more pointers than that can only be a loop.
constexpr int kMaxPointers = 127;
constexpr uint16_t kClassInternet = 1;
constexpr uint16_t kFlagsRecursionDesired = 0x0100;
constexpr uint8_t kReplyBit = 0x80;
constexpr uint8_t kResponseCodeBits = 0x0F;

// Bytes a host name's label may hold: a "." would change the dotted name's labels, blanks
// and control characters belong in no host name.
bool IsLabelByte(uint8_t byte) { return byte > 0x20 && byte != '.' && byte != 0x7F; }

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

class TMessageReader {
 public:
  explicit TMessageReader(std::span<const uint8_t> message) : FMessage(message) {}

  size_t Size() const { return FMessage.size(); }

  // A big-endian 16-bit field; nothing when its two bytes do not both lie inside the message.
  std::optional<uint16_t> U16(size_t offset) const {
    if (offset + 2 > FMessage.size()) return std::nullopt;
    return static_cast<uint16_t>(FMessage[offset] << 8 | FMessage[offset + 1]);
  }

  // The dotted name at offset; offset moves past the name's bytes at that place (a
  // pointer counts two). Nothing when the name leaves the message, loops, is too long or
  // holds a byte no host name has.
  std::optional<std::string> Name(size_t& offset) const {
    std::string name;
    size_t position = offset;
    std::optional<size_t> after;
    // Starts at 1 for the terminating zero byte: "a.bc" costs 1 + 2 + 3 = 6.
    size_t wireSize = 1;
    for (int pointers = 0;;) {
      if (position >= FMessage.size()) return std::nullopt;
      const uint8_t length = FMessage[position];
      if ((length & 0xC0) == 0xC0) {
        if (position + 1 >= FMessage.size() || ++pointers > kMaxPointers) return std::nullopt;
        // Only the first pointer decides where the caller resumes, two bytes past it.
        if (!after) after = position + 2;
        // The target is 14 bits, from the low six bits of this byte and the next byte: C0 0C jumps
        // to offset 12, where the question's name starts.
        position = static_cast<size_t>(length & 0x3F) << 8 | FMessage[position + 1];
        continue;
      }
      if (length > kMaxLabel) return std::nullopt;  // the reserved label kinds
      if (length == 0) {
        // A name without pointers resumes right after its zero byte.
        offset = after.value_or(position + 1);
        return name;
      }
      wireSize += 1 + length;
      if (wireSize > kMaxNameWire || position + 1 + length > FMessage.size()) return std::nullopt;
      const auto label = FMessage.subspan(position + 1, length);
      if (!std::all_of(label.begin(), label.end(), IsLabelByte)) return std::nullopt;
      if (!name.empty()) name += '.';
      name.append(label.begin(), label.end());
      position += 1 + length;
    }
  }

 private:
  std::span<const uint8_t> FMessage;
};

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

struct TTarget {
  uint16_t Preference = 0;
  std::string Host;
};

// Reads count records from offset on, keeping the targets of records of the given type;
// false when a record does not fit the message.
bool ReadRecords(const TMessageReader& reader, size_t& offset, uint16_t count, uint16_t type,
                 std::vector<TTarget>& targets) {
  for (uint16_t i = 0; i < count; ++i) {
    if (!reader.Name(offset)) return false;
    const auto recordType = reader.U16(offset), recordClass = reader.U16(offset + 2),
               dataLength = reader.U16(offset + 8);
    if (!recordType || !recordClass || !dataLength) return false;
    // After the name come type (0), class (2), a four-byte TTL (4) and the data length (8), and
    // the data starts at 10.
    const size_t data = offset + 10, end = data + *dataLength;
    if (end > reader.Size()) return false;
    if (*recordType == type && *recordClass == kClassInternet) {
      TTarget target;
      size_t nameOffset = data;
      if (type == kDnsTypeMx) {
        // MX data starts with a two-byte preference ahead of the host name.
        if (*dataLength < 2) return false;
        target.Preference = *reader.U16(data);
        nameOffset += 2;
      }
      std::optional<std::string> host = reader.Name(nameOffset);
      // The target name may point elsewhere, but its own bytes must end within the record's data.
      if (!host || nameOffset > end) return false;
      // A root name (empty) names no host and is dropped.
      if (!host->empty()) targets.push_back({target.Preference, std::move(*host)});
    }
    // Moving to the data's end skips records of other types or classes without reading their data.
    offset = end;
  }
  return true;
}

std::vector<std::string> Hosts(std::vector<TTarget> targets) {
  // Stable, so hosts of equal preference keep their message order; non-MX targets all have
  // preference 0 and keep their order.
  std::stable_sort(targets.begin(), targets.end(),
                   [](const TTarget& a, const TTarget& b) { return a.Preference < b.Preference; });
  std::vector<std::string> hosts;
  for (TTarget& target : targets) hosts.push_back(std::move(target.Host));
  return hosts;
}

}  // namespace

std::vector<uint8_t> BuildDnsQuery(const TDnsQuestion& question) {
  const std::string_view domain = question.Domain;
  // An empty name and a name longer than 253 characters cannot be encoded.
  if (domain.empty() || domain.size() > kMaxNameText) return {};
  std::vector<uint8_t> query;
  PutU16(query, question.Id);
  PutU16(query, kFlagsRecursionDesired);
  PutU16(query, 1);
  // Zero-fills the answer, authority and additional counts after the question count of 1.
  query.resize(kHeaderSize);
  // Running to domain.size() inclusive makes the part after the last dot a label. A trailing dot
  // or a doubled dot therefore gives an empty label, which is refused. Example: "mx.example" is
  // written as 2 m x 7 e x a m p l e 0.
  for (size_t start = 0; start <= domain.size();) {
    const size_t dot = std::min(domain.find('.', start), domain.size());
    const std::string_view label = domain.substr(start, dot - start);
    if (label.empty() || label.size() > kMaxLabel) return {};
    if (!std::all_of(label.begin(), label.end(), [](char c) { return IsLabelByte(static_cast<uint8_t>(c)); })) {
      return {};
    }
    query.push_back(static_cast<uint8_t>(label.size()));
    query.insert(query.end(), label.begin(), label.end());
    start = dot + 1;
  }
  query.push_back(0);
  PutU16(query, question.Type);
  PutU16(query, kClassInternet);
  return query;
}

TDnsReply ReadDnsReply(std::span<const uint8_t> message, const TDnsQuestion& question) {
  TDnsReply reply;
  const TMessageReader reader(message);
  if (message.size() < kHeaderSize || reader.U16(0) != question.Id || (message[2] & kReplyBit) == 0 ||
      reader.U16(4) != 1) {
    return reply;
  }
  size_t offset = kHeaderSize;
  const std::optional<std::string> name = reader.Name(offset);
  if (!name || !SameName(*name, question.Domain) || reader.U16(offset) != question.Type ||
      reader.U16(offset + 2) != kClassInternet) {
    return reply;
  }
  // Skips the question's type and class.
  offset += 4;
  // From here on the datagram is known to answer this question, so any failure below still counts
  // as that server's reply.
  reply.Kind = TDnsReplyKind::drFailed;
  if ((message[3] & kResponseCodeBits) != 0) return reply;

  std::vector<TTarget> answers, authority;
  // The count is safe to dereference because the header size was checked.
  if (!ReadRecords(reader, offset, *reader.U16(6), question.Type, answers)) return reply;
  // Authority records are read only for NS queries, and the additional section is never read.
  if (question.Type == kDnsTypeNs && !ReadRecords(reader, offset, *reader.U16(8), kDnsTypeNs, authority)) {
    return reply;
  }
  reply.Kind = TDnsReplyKind::drAnswered;
  reply.Records.Answers = Hosts(std::move(answers));
  reply.Records.Authority = Hosts(std::move(authority));
  return reply;
}

}  // namespace palvetta
