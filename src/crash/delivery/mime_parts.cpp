/*
 * Supplies two shared MIME pieces: a multipart boundary made once per process and cached in a
 * function-local static, and a content type chosen by file extension.
 */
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

template <class TRandom>
std::string BoundaryFrom(TRandom& random) {
  // Each number has up to 10 decimal digits, so the boundary is 3 to 30 digits long.
  std::uniform_int_distribution<uint32_t> below2to30(0, (1u << 30) - 1);
  std::string boundary;
  for (int i = 0; i < 3; ++i) boundary += std::to_string(below2to30(random));
  return boundary;
}

// From the system's random source, so that no report text can guess it and end a part
// early; from the clock only where the system has none.
std::string MakeBoundary() {
  // std::random_device may throw where the system has no random source; the catch then seeds
  // mt19937 from the clock.
  try {
    std::random_device system;
    return BoundaryFrom(system);
  } catch (...) {
    std::mt19937 clock(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return BoundaryFrom(clock);
  }
}

}  // namespace

std::string MimeBoundary() {
  // Initialized on the first call; every later call returns the same value, and C++ makes this
  // initialization thread-safe.
  static const std::string boundary = MakeBoundary();
  return boundary;
}

std::string MimeTypeOfFile(std::u16string_view fileName) {
  const size_t dot = fileName.rfind(u'.');
  const size_t slash = fileName.find_last_of(u"\\/");
  // A dot before the last separator belongs to a folder, so "C:\a.b\report" gets
  // application/octet-stream.
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
    return "application/octet-stream";
  // The extension keeps its dot, for example ".TXT" becomes ".txt".
  const std::u16string extension = LowerAscii(fileName.substr(dot));
  if (extension == u".txt" || extension == u".mbr" || extension == u".ini") return "text/plain";
  if (extension == u".jpg" || extension == u".jpeg") return "image/jpeg";
  if (extension == u".png") return "image/png";
  if (extension == u".zip") return "application/zip";
  return "application/octet-stream";
}

}  // namespace palvetta
