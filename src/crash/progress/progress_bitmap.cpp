/*
 * Turns the progress picture's bitmap resource into plain 32-bit pixels with the alpha already
 * mixed into a given background colour, so the result can be drawn without alpha support.
 */
#include "crash/progress/progress_bitmap.h"

namespace palvetta {
namespace {

constexpr size_t kHeaderBytes = 40;

// Rounds to nearest. Picture 200, background 100, alpha 128: (25600 + 12700 + 127) / 255 = 150.
// Alpha 255 gives the picture value exactly, and alpha 0 gives the background.
uint8_t Blend(uint8_t picture, uint8_t background, uint8_t alpha) {
  return static_cast<uint8_t>((picture * alpha + background * (255 - alpha) + 127) / 255);
}

}  // namespace

std::vector<uint8_t> BlendProgressBitmap(std::string_view resource, uint8_t red, uint8_t green, uint8_t blue) {
  if (resource.size() != kProgressBitmapResourceBytes) return {};
  std::vector<uint8_t> pixels(resource.size() - kHeaderBytes);
  for (size_t at = 0; at < pixels.size(); at += 4) {
    const auto* source = reinterpret_cast<const uint8_t*>(resource.data()) + kHeaderBytes + at;
    const uint8_t alpha = source[3];
    pixels[at] = Blend(source[0], blue, alpha);
    pixels[at + 1] = Blend(source[1], green, alpha);
    pixels[at + 2] = Blend(source[2], red, alpha);
    pixels[at + 3] = 0;
  }
  return pixels;
}

}  // namespace palvetta
