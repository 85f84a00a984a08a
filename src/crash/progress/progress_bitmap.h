#pragma once
// The picture beside a progress window's text: a 32 by 32 bitmap resource with an alpha
// channel, drawn blended onto the window's background.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace palvetta {

inline constexpr int kProgressBitmapSize = 32;
// Its resource: the 40-byte bitmap header, then the pixels, 4 bytes each (blue, green,
// red, alpha not premultiplied), the bottom row first.
inline constexpr size_t kProgressBitmapResourceBytes = 40 + kProgressBitmapSize * kProgressBitmapSize * 4;

// The pixels blended onto the background colour, in the resource's order with the
// fourth byte 0; empty when the resource is not of that size, so nothing is drawn.
std::vector<uint8_t> BlendProgressBitmap(std::string_view resource, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace palvetta
