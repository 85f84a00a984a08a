#pragma once
// A screenshot as the bytes of a PNG file in one of the formats of png_format.h: 256
// colours, or 16 greys when asked for, when the colour file could not be made, or when
// it passes the format's size limit and the grey one is smaller.

#include <string>

#include "codec/deflate.h"
#include "crash/screenshot/pixel_view.h"
#include "crash/screenshot/png_format.h"

namespace palvetta {

// Empty when no PNG could be made (an empty image, no memory, a failing compressor).
// Whenever the grey form is tried, the image itself is left grey. Never throws.
std::string ScreenshotPngBytes(const TPixelView& image, TPngFormat format,
                               TDeflateFunction deflate = DeflateBuffer) noexcept;

}  // namespace palvetta
