#pragma once
// The pixels of a screenshot as Windows keeps those of a 32-bit DIB section: rows stored
// bottom-up without padding, 4 bytes per pixel in the order blue, green, red, unused. The
// view owns nothing, so the same code works on a DIB section's memory and on a plain
// buffer.

#include <cstddef>
#include <cstdint>

namespace palvetta {

struct TPixelView {
  uint8_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;

  static constexpr int kBytesPerPixel = 4;
  static constexpr int kBlue = 0;
  static constexpr int kGreen = 1;
  static constexpr int kRed = 2;

  bool Empty() const noexcept { return Bits == nullptr || Width <= 0 || Height <= 0; }
  size_t ByteSize() const noexcept {
    return static_cast<size_t>(Width) * static_cast<size_t>(Height) * kBytesPerPixel;
  }
  // The row y counted from the top of the image.
  uint8_t* Row(int y) const noexcept {
    return Bits + static_cast<size_t>(Height - 1 - y) * static_cast<size_t>(Width) * kBytesPerPixel;
  }
  uint8_t* Pixel(int x, int y) const noexcept { return Row(y) + static_cast<size_t>(x) * kBytesPerPixel; }
};

}  // namespace palvetta
