#pragma once
// Appending numbers to the bytes of an image file: BMP wants little-endian, PNG
// big-endian.

#include <cstdint>
#include <string>

namespace palvetta::image_bytes {

inline void PutLittle16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void PutLittle32(std::string& out, uint32_t value) {
  PutLittle16(out, value & 0xFFFF);
  PutLittle16(out, value >> 16);
}

inline void PutBig32(std::string& out, uint32_t value) {
  out += static_cast<char>(value >> 24);
  out += static_cast<char>((value >> 16) & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
  out += static_cast<char>(value & 0xFF);
}

}  // namespace palvetta::image_bytes
