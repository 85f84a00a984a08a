#pragma once
// Builds DNS replies byte by byte for the tests of the reply reader, including the broken
// ones a server or an attacker could send.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

class TDnsReplyBuilder {
 public:
  // Header of a reply (answer and authority counts as given), then the question.
  TDnsReplyBuilder(uint16_t id, std::string_view domain, uint16_t type, uint16_t answers, uint16_t authority = 0,
                   uint8_t responseCode = 0) {
    U16(id);
    Bytes.push_back(0x81);  // reply, recursion desired
    Bytes.push_back(static_cast<uint8_t>(0x80 | responseCode));
    U16(1);
    U16(answers);
    U16(authority);
    U16(0);
    Name(domain);
    U16(type);
    U16(1);
  }

  // Labels of the dotted name and the final 0 byte.
  TDnsReplyBuilder& Name(std::string_view dotted) {
    Labels(dotted);
    Bytes.push_back(0);
    return *this;
  }
  // Labels of the dotted name, without an end.
  TDnsReplyBuilder& Labels(std::string_view dotted) {
    while (!dotted.empty()) {
      const size_t dot = dotted.find('.');
      const std::string_view label = dotted.substr(0, dot);
      Bytes.push_back(static_cast<uint8_t>(label.size()));
      Bytes.insert(Bytes.end(), label.begin(), label.end());
      dotted = dot == std::string_view::npos ? std::string_view() : dotted.substr(dot + 1);
    }
    return *this;
  }
  TDnsReplyBuilder& Pointer(uint16_t offset) {
    U16(static_cast<uint16_t>(0xC000 | offset));
    return *this;
  }
  TDnsReplyBuilder& U16(uint16_t value) {
    Bytes.push_back(static_cast<uint8_t>(value >> 8));
    Bytes.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  // A record's owner (a pointer to the question's name), type, class IN, time to live;
  // the data follows with Data.
  TDnsReplyBuilder& Record(uint16_t type) {
    Pointer(kQuestionName);
    U16(type).U16(1).U16(0).U16(300);
    return *this;
  }
  // The data length, then the data the next calls write; End fills the length in.
  TDnsReplyBuilder& Data() {
    FLengthAt = Bytes.size();
    return U16(0);
  }
  TDnsReplyBuilder& End() {
    const size_t length = Bytes.size() - FLengthAt - 2;
    Bytes[FLengthAt] = static_cast<uint8_t>(length >> 8);
    Bytes[FLengthAt + 1] = static_cast<uint8_t>(length);
    return *this;
  }
  TDnsReplyBuilder& Mx(uint16_t preference, std::string_view host) {
    return Record(15).Data().U16(preference).Name(host).End();
  }
  TDnsReplyBuilder& Ns(std::string_view host) { return Record(2).Data().Name(host).End(); }
  TDnsReplyBuilder& Cname(std::string_view host) { return Record(5).Data().Name(host).End(); }

  static constexpr uint16_t kQuestionName = 12;
  std::vector<uint8_t> Bytes;

 private:
  size_t FLengthAt = 0;
};

}  // namespace palvetta
