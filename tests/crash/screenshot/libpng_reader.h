#pragma once
// PNG files read back by libpng, the reference the screenshot's PNG bytes are judged by.

#include <string>
#include <string_view>
#include <vector>

#include "sample_images.h"

namespace palvetta::testing {

struct TDecodedPng {
  int Width = 0;
  int Height = 0;
  int BitDepth = 0;
  int ColorType = 0;
  std::vector<TRgb> Palette;     // every entry of the PLTE chunk
  std::vector<uint8_t> Indexes;  // one palette index per pixel, rows from the top
  std::string Error;             // libpng's complaint when the file was refused

  TRgb At(int x, int y) const { return Palette.at(Indexes.at(static_cast<size_t>(y) * Width + x)); }
};

// Reads a palette PNG whole (every chunk's CRC and the stream's Adler-32 checked);
// false with Error set when libpng refuses it.
bool DecodePng(std::string_view bytes, TDecodedPng& decoded);

}  // namespace palvetta::testing
