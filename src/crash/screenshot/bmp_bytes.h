#pragma once
// A screenshot as the bytes of a BMP file: the file header, the 40-byte info header of a
// 32-bit image stored bottom-up, then the pixels as the DIB section holds them.

#include <string>

#include "crash/screenshot/pixel_view.h"

namespace palvetta {

inline constexpr size_t kBmpHeadersSize = 54;

// Empty for an empty image or one too large for the format's 32-bit sizes; never throws.
std::string BmpFileBytes(const TPixelView& image) noexcept;

}  // namespace palvetta
