#include "crash/delivery/mime_parts.h"

#include <chrono>
#include <random>

namespace palvetta {
namespace {

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

std::string MakeBoundary() {
  std::mt19937 random(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<uint32_t> below2to30(0, (1u << 30) - 1);
  std::string boundary;
  for (int i = 0; i < 3; ++i) boundary += std::to_string(below2to30(random));
  return boundary;
}

}  // namespace

std::string MimeBoundary() {
  static const std::string boundary = MakeBoundary();
  return boundary;
}

std::string MimeTypeOfFile(std::u16string_view fileName) {
  const size_t dot = fileName.rfind(u'.');
  const size_t slash = fileName.find_last_of(u"\\/");
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
    return "application/octet-stream";
  const std::u16string extension = LowerAscii(fileName.substr(dot));
  if (extension == u".txt" || extension == u".mbr" || extension == u".ini") return "text/plain";
  if (extension == u".jpg" || extension == u".jpeg") return "image/jpeg";
  if (extension == u".png") return "image/png";
  if (extension == u".zip") return "application/zip";
  return "application/octet-stream";
}

}  // namespace palvetta
