#pragma once
// Reduces a screenshot to at most 256 colours with Xiaolin Wu's quantiser: a histogram of
// 5-bit colour cells with cumulative moments, split greedily box by box where the split
// removes the most variance. Then maps every pixel to the nearest colour found.

#include <array>
#include <cstdint>
#include <string>

#include "crash/screenshot/pixel_view.h"

namespace palvetta {

struct TColorPalette {
  static constexpr int kMaxEntries = 256;
  // Red, green, blue per entry; only the first Count entries are filled, the rest zero.
  std::array<uint8_t, kMaxEntries * 3> Rgb{};
  int Count = 0;
};

// The palette of the image: one entry per box of the quantiser that holds pixels, the
// mean of its pixels. Raises std::bad_alloc when the histogram finds no memory.
TColorPalette QuantizeColors(const TPixelView& image);

// The image data of an 8-bit palette PNG: per row from the top a filter byte 0 and the
// index of each pixel's nearest palette entry (the smallest sum of the channel
// differences; the first entry wins a tie). Each 5-bit colour cell is searched once, for
// the first pixel that falls into it. Raises std::bad_alloc.
std::string ColorIndexRows(const TPixelView& image, const TColorPalette& palette);

}  // namespace palvetta
