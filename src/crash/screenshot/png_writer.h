#pragma once
// The bytes of a PNG file of a palette image: signature, IHDR, PLTE, one IDAT holding a
// zlib stream of the image data, IEND.

#include <string>
#include <string_view>

#include "codec/deflate.h"

namespace palvetta {

struct TPngPaletteImage {
  int Width = 0;
  int Height = 0;
  int BitDepth = 8;          // bits per palette index: 8 or 4
  std::string_view Palette;  // red, green, blue per entry
  std::string_view Rows;     // per row from the top: filter byte 0, then the packed indexes
};

// Empty when the compressor gives nothing (a PNG with a broken image chunk helps no one)
// or memory runs out; never throws.
std::string PalettePngBytes(const TPngPaletteImage& image, TDeflateFunction deflate = DeflateBuffer) noexcept;

}  // namespace palvetta
