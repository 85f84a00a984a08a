#pragma once
// Builds form streams byte by byte: objects with properties of any value code and nested
// objects, behind the "TPF0" signature.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

class TFormStreamBuilder {
 public:
  TFormStreamBuilder() { FBytes = "TPF0"; }

  TFormStreamBuilder& Begin(std::string_view className, std::string_view name) {
    Short(className);
    Short(name);
    FOpen.push_back(true);  // in the properties
    return *this;
  }
  // A property whose value is given as raw bytes after its value code.
  TFormStreamBuilder& Raw(std::string_view name, uint8_t code, std::string_view value = {}) {
    Short(name);
    FBytes.push_back(static_cast<char>(code));
    FBytes += value;
    return *this;
  }
  TFormStreamBuilder& Bool(std::string_view name, bool value) { return Raw(name, value ? 9 : 8); }
  TFormStreamBuilder& Int(std::string_view name, int32_t value) { return Raw(name, 4, LittleEndian(value, 4)); }
  TFormStreamBuilder& Text(std::string_view name, std::string_view value) {
    return Raw(name, 12, LittleEndian(static_cast<uint32_t>(value.size()), 4) + std::string(value));
  }
  // Ends the properties of the open object; its children follow.
  TFormStreamBuilder& Children() {
    FBytes.push_back(0);
    FOpen.back() = false;
    return *this;
  }
  // Ends the open object (its properties too, when still open).
  TFormStreamBuilder& End() {
    if (FOpen.back()) FBytes.push_back(0);
    FBytes.push_back(0);
    FOpen.pop_back();
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return {FBytes.begin(), FBytes.end()}; }

  static std::string LittleEndian(uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
    return bytes;
  }

 private:
  void Short(std::string_view text) {
    FBytes.push_back(static_cast<char>(text.size()));
    FBytes += text;
  }

  std::string FBytes;
  std::vector<bool> FOpen;
};

}  // namespace palvetta
