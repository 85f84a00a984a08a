// The DNS query's bytes, and the reply reader on built replies: good ones, replies to
// another query, and replies whose names, counts or lengths do not fit their bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/delivery/dns_message.h"
#include "dns_reply_builder.h"

namespace palvetta {
namespace {

using TNames = std::vector<std::string>;
// The shortest case's first two bytes, 0xBE 0xEF, match this id, so only its length makes it
// foreign.
constexpr uint16_t kId = 0xBEEF;
// The standard DNS type numbers: 5 for an alias and 6 for a start of authority.
constexpr uint16_t kCname = 5;
constexpr uint16_t kSoa = 6;

TEST(BuildDnsQuery, WritesHeaderQuestionTypeAndClass) {
  // First come twelve header bytes: id 0x1234, flags 0x0100, one question and no other records.
  // Then each label follows its length byte, a zero closes the name, and type 15 (MX) and class 1
  // (IN) end the query, each two bytes with the high byte first.
  const std::vector<uint8_t> expected = {
      0x12, 0x34, 0x01, 0x00, 0, 1, 0, 0, 0, 0, 0, 0,              // id, recursion desired, one question
      4,    'm',  'a',  'i',  'l', 2, 'e', 'x', 3, 'o', 'r', 'g', 0,  // mail.ex.org
      0,    15,   0,    1};                                         // MX, IN
  EXPECT_EQ(BuildDnsQuery({"mail.ex.org", kDnsTypeMx, 0x1234}), expected);
  const std::vector<uint8_t> ns = BuildDnsQuery({"ex.org", kDnsTypeNs, 7});
  // A name encodes in two bytes more than its text, because each dot becomes a length byte and a
  // leading length and a closing zero are added. "ex.org" therefore takes 8 bytes, and 12 header +
  // 8 + 4 type and class bytes = 24.
  ASSERT_EQ(ns.size(), 18u + 6u);
  // size - 3 is the type's low byte, just before the two class bytes; NS fits in that byte.
  EXPECT_EQ(ns[ns.size() - 3], kDnsTypeNs);
}

// Accepted are a 63-byte label and a 253-character name. Refused are an empty name, a lone dot, an
// empty label, a leading or trailing dot, a 64-byte label, 254 characters, and a space or tab
// inside.
TEST(BuildDnsQuery, RefusesWhatNoDnsNameCanSpell) {
  const std::string longest(63, 'a');
  EXPECT_FALSE(BuildDnsQuery({longest + ".org", kDnsTypeMx, 1}).empty());
  // Three 63-byte labels, three dots and 61 more bytes make 253 characters, which encode in 255
  // bytes.
  const std::string name253 = longest + "." + longest + "." + longest + "." + std::string(61, 'b');
  ASSERT_EQ(name253.size(), 253u);
  EXPECT_FALSE(BuildDnsQuery({name253, kDnsTypeMx, 1}).empty());
  for (const std::string& domain : {std::string(), std::string("."), std::string("a..org"), std::string("ex.org."),
                                    std::string(".ex.org"), longest + "a.org", name253 + "b",
                                    std::string("ex ample.org"), std::string("ex\tample.org")}) {
    EXPECT_TRUE(BuildDnsQuery({domain, kDnsTypeMx, 1}).empty()) << domain;
  }
}

// Authority defaults to empty, so the MX cases leave it out.
struct TReplyCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
  TDnsReplyKind Kind;
  TNames Answers;
  TNames Authority = {};
};

// An MX reply to ex.org with the given answer count, no authority records, and the given response
// code.
TDnsReplyBuilder MxReply(uint16_t answers, uint8_t responseCode = 0) {
  return TDnsReplyBuilder(kId, "ex.org", kDnsTypeMx, answers, 0, responseCode);
}

// Drops the last drop bytes; drop must not exceed the size.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

std::vector<uint8_t> WithByte(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

TEST(ReadDnsReply, ReadsMailExchangersByPreferenceAndRefusesWhatDoesNotFit) {
  using enum TDnsReplyKind;
  // The bytes of the header and question, so the first record starts here.
  const size_t afterQuestion = TDnsReplyBuilder(kId, "ex.org", kDnsTypeMx, 0).Bytes.size();
  // firstData - 1 is the low byte of the first record's data length. firstData + 2 is the first
  // length byte of its target, after the two-byte preference, and firstData + 3 is that label's
  // first character.
  const size_t firstData = afterQuestion + 12;  // owner pointer, type, class, time to live, length
  // These cases are built on those offsets. A second record's pointer to firstData + 2 reuses the
  // first target, giving b.a.ex.org. Pointers to themselves, to each other, or back through labels
  // loop and fail, as does 0x3FFF, past the end. A length byte of 0x41 has top bits 01, neither a
  // label nor a pointer. Byte 2 set to 0x01 clears the flag bit that marks a reply, and byte 5 is
  // the question count's low byte. Four 63-byte labels spell 255 characters, two bytes over the
  // limit once encoded.
  const TReplyCase cases[] = {
      {"several preferences, lowest first",
       MxReply(3).Mx(20, "b.ex.org").Mx(5, "a.ex.org").Mx(30, "c.ex.net").Bytes, drAnswered,
       {"a.ex.org", "b.ex.org", "c.ex.net"}},
      {"equal preferences keep the reply's order",
       MxReply(3).Mx(10, "z.ex.org").Mx(10, "y.ex.org").Mx(1, "x.ex.org").Bytes, drAnswered,
       {"x.ex.org", "z.ex.org", "y.ex.org"}},
      {"an alias is not read as an exchanger",
       MxReply(2).Cname("other.ex.net").Mx(10, "mx.other.ex.net").Bytes, drAnswered, {"mx.other.ex.net"}},
      {"only an alias", MxReply(1).Cname("other.ex.net").Bytes, drAnswered, {}},
      {"compressed target",
       MxReply(1).Record(kDnsTypeMx).Data().U16(10).Labels("mx").Pointer(TDnsReplyBuilder::kQuestionName).End().Bytes,
       drAnswered, {"mx.ex.org"}},
      {"pointer into an earlier record",
       MxReply(2).Mx(10, "a.ex.org")
           .Record(kDnsTypeMx).Data().U16(20).Labels("b").Pointer(static_cast<uint16_t>(firstData + 2)).End().Bytes,
       drAnswered, {"a.ex.org", "b.a.ex.org"}},
      {"no mail here (empty target)", MxReply(1).Mx(0, "").Bytes, drAnswered, {}},
      {"no records", MxReply(0).Bytes, drAnswered, {}},
      {"name in other case", TDnsReplyBuilder(kId, "EX.Org", kDnsTypeMx, 1).Mx(1, "mx.ex.org").Bytes, drAnswered,
       {"mx.ex.org"}},
      {"self-pointing target",
       MxReply(1).Record(kDnsTypeMx).Data().U16(10).Pointer(static_cast<uint16_t>(firstData + 2)).End().Bytes,
       drFailed, {}},
      {"labels and pointers in a loop",
       MxReply(1).Record(kDnsTypeMx).Data().U16(10)
           .Labels("a").Pointer(static_cast<uint16_t>(firstData + 6)).Labels("b")
           .Pointer(static_cast<uint16_t>(firstData + 2)).End().Bytes,
       drFailed, {}},
      {"pointers to each other",
       MxReply(1).Record(kDnsTypeMx).Data().U16(10)
           .Pointer(static_cast<uint16_t>(firstData + 4)).Pointer(static_cast<uint16_t>(firstData + 2)).End().Bytes,
       drFailed, {}},
      {"pointer past the end",
       MxReply(1).Record(kDnsTypeMx).Data().U16(10).Labels("mx").Pointer(0x3FFF).End().Bytes, drFailed, {}},
      {"pointer cut in half", Cut(MxReply(1).Record(kDnsTypeMx).Data().U16(1).Pointer(12).End().Bytes, 1), drFailed,
       {}},
      {"truncated in the last record", Cut(MxReply(2).Mx(1, "a.ex.org").Mx(2, "b.ex.org").Bytes, 3), drFailed, {}},
      {"more records counted than sent", MxReply(3).Mx(1, "a.ex.org").Mx(2, "b.ex.org").Bytes, drFailed, {}},
      {"data length past the end",
       WithByte(MxReply(1).Mx(1, "a.ex.org").Bytes, firstData - 1, 0x40), drFailed, {}},
      {"target runs past its data",
       WithByte(MxReply(1).Mx(1, "a.ex.org").Mx(2, "b.ex.org").Bytes, firstData - 1, 4), drFailed, {}},
      {"data too short for a preference", MxReply(1).Record(kDnsTypeMx).Data().End().Bytes, drFailed, {}},
      {"label holding a dot", WithByte(MxReply(1).Mx(1, "ab").Bytes, firstData + 3, '.'), drFailed, {}},
      {"reserved label kind", WithByte(MxReply(1).Mx(1, "a.ex.org").Bytes, firstData + 2, 0x41), drFailed, {}},
      {"name over 255 bytes",
       MxReply(1).Mx(1, std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                            std::string(63, 'd')).Bytes,
       drFailed, {}},
      {"server failure", MxReply(1, 2).Mx(1, "a.ex.org").Bytes, drFailed, {}},
      {"no such domain", MxReply(0, 3).Bytes, drFailed, {}},
      {"other identifier", TDnsReplyBuilder(kId + 1, "ex.org", kDnsTypeMx, 1).Mx(1, "a.ex.org").Bytes, drForeign, {}},
      {"other domain", TDnsReplyBuilder(kId, "ex.net", kDnsTypeMx, 1).Mx(1, "a.ex.org").Bytes, drForeign, {}},
      {"longer domain", TDnsReplyBuilder(kId, "a.ex.org", kDnsTypeMx, 1).Mx(1, "a.ex.org").Bytes, drForeign, {}},
      {"other type", TDnsReplyBuilder(kId, "ex.org", kDnsTypeNs, 1).Mx(1, "a.ex.org").Bytes, drForeign, {}},
      {"a query, not a reply", WithByte(MxReply(1).Mx(1, "a.ex.org").Bytes, 2, 0x01), drForeign, {}},
      {"no question", WithByte(MxReply(1).Mx(1, "a.ex.org").Bytes, 5, 0), drForeign, {}},
      {"question cut off", Cut(MxReply(0).Bytes, 2), drForeign, {}},
      {"header only", Cut(MxReply(0).Bytes, afterQuestion - 12), drForeign, {}},
      {"shorter than a header", {0xBE, 0xEF, 0x81, 0x80}, drForeign, {}},
      {"nothing", {}, drForeign, {}},
  };
  // Answers come sorted by preference, with equal ones in reply order (x at 1, then z and y at
  // 10). A failed or foreign reply carries no answers, and an MX question never fills Authority.
  for (const TReplyCase& test : cases) {
    const TDnsReply reply = ReadDnsReply(test.Bytes, {"ex.org", kDnsTypeMx, kId});
    EXPECT_EQ(reply.Kind, test.Kind) << test.Name;
    EXPECT_EQ(reply.Records.Answers, test.Answers) << test.Name;
    EXPECT_TRUE(reply.Records.Authority.empty()) << test.Name;
  }
}

// For an NS question both sections are read: NS records come from the answers or, in a referral,
// from the authority. The SOA's data (two names, then five 32-bit numbers written as U16 pairs)
// and an alias are passed over rather than read as name servers. An authority record cut short
// fails the whole reply.
TEST(ReadDnsReply, NameServerQuestionsReadTheAuthoritySectionToo) {
  using enum TDnsReplyKind;
  const TReplyCase cases[] = {
      {"answers", TDnsReplyBuilder(kId, "ex.org", kDnsTypeNs, 2).Ns("ns1.ex.org").Ns("ns2.ex.org").Bytes, drAnswered,
       {"ns1.ex.org", "ns2.ex.org"}},
      {"referral", TDnsReplyBuilder(kId, "ex.org", kDnsTypeNs, 0, 2).Ns("a.nic.org").Ns("b.nic.org").Bytes,
       drAnswered, {}, {"a.nic.org", "b.nic.org"}},
      {"start of authority is no name server",
       TDnsReplyBuilder(kId, "ex.org", kDnsTypeNs, 0, 2).Record(kSoa).Data().Name("ns.ex.org").Name("me.ex.org")
           .U16(0).U16(1).U16(0).U16(2).U16(0).U16(3).U16(0).U16(4).U16(0).U16(5).End().Ns("ns3.ex.org").Bytes,
       drAnswered, {}, {"ns3.ex.org"}},
      {"alias among the answers", TDnsReplyBuilder(kId, "ex.org", kDnsTypeNs, 2).Record(kCname).Data()
           .Name("x.ex.net").End().Ns("ns.ex.net").Bytes, drAnswered, {"ns.ex.net"}},
      {"authority cut off", Cut(TDnsReplyBuilder(kId, "ex.org", kDnsTypeNs, 0, 1).Ns("a.nic.org").Bytes, 4), drFailed,
       {}},
  };
  for (const TReplyCase& test : cases) {
    const TDnsReply reply = ReadDnsReply(test.Bytes, {"ex.org", kDnsTypeNs, kId});
    EXPECT_EQ(reply.Kind, test.Kind) << test.Name;
    EXPECT_EQ(reply.Records.Answers, test.Answers) << test.Name;
    EXPECT_EQ(reply.Records.Authority, test.Authority) << test.Name;
  }
}

// An MX question does not read the authority section, so an NS record there leaves the reply
// answered with Authority empty.
TEST(ReadDnsReply, MailExchangerQuestionsSkipTheAuthoritySection) {
  const std::vector<uint8_t> bytes = TDnsReplyBuilder(kId, "ex.org", kDnsTypeMx, 0, 1).Ns("ns.ex.org").Bytes;
  const TDnsReply reply = ReadDnsReply(bytes, {"ex.org", kDnsTypeMx, kId});
  EXPECT_EQ(reply.Kind, TDnsReplyKind::drAnswered);
  EXPECT_TRUE(reply.Records.Authority.empty());
}

}  // namespace
}  // namespace palvetta
