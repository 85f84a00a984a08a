/*
 * Turns a screenshot grey in place and packs it as 4-bit indexes into the 16 grey levels, with the
 * matching palette, for a palette PNG. GreyIndexRows reads only the red channel, so MakeGrey must
 * run first. GreyPalette lists the levels in the order whose positions NearestGreyLevel returns.
 */
#include "crash/screenshot/grey_image.h"

#include <cstdlib>

namespace palvetta {

void MakeGrey(const TPixelView& image) noexcept {
  if (image.Empty()) return;
  for (int y = 0; y < image.Height; ++y) {
    uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.Width; ++x, pixel += TPixelView::kBytesPerPixel) {
      // The weights sum to 256, so white stays white: 256 * 255 >> 8 = 255.
      const auto grey = static_cast<uint8_t>(
          (77 * pixel[TPixelView::kRed] + 151 * pixel[TPixelView::kGreen] + 28 * pixel[TPixelView::kBlue]) >> 8);
      pixel[TPixelView::kRed] = pixel[TPixelView::kGreen] = pixel[TPixelView::kBlue] = grey;
    }
  }
}

int NearestGreyLevel(uint8_t grey) noexcept {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kGreyLevels.size()); ++i) {
    if (std::abs(kGreyLevels[i] - grey) < std::abs(kGreyLevels[best] - grey)) best = i;
  }
  return best;
}

std::string GreyIndexRows(const TPixelView& image) {
  if (image.Empty()) return {};
  std::array<uint8_t, 256> levelOf;
  // The nearest level of each of the 256 values is found once here rather than once per pixel.
  for (int grey = 0; grey < 256; ++grey) levelOf[grey] = static_cast<uint8_t>(NearestGreyLevel(static_cast<uint8_t>(grey)));
  // Two pixels per byte, rounded up, after the filter byte: a width of 5 gives 1 + 3 = 4 bytes per
  // row.
  const size_t rowSize = 1 + (static_cast<size_t>(image.Width) + 1) / 2;
  std::string rows(rowSize * static_cast<size_t>(image.Height), '\0');
  for (int y = 0; y < image.Height; ++y) {
    char* out = &rows[rowSize * static_cast<size_t>(y)] + 1;  // after the filter byte 0
    const uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.Width; ++x, pixel += TPixelView::kBytesPerPixel) {
      const uint8_t level = levelOf[pixel[TPixelView::kRed]];
      out[x / 2] = static_cast<char>(out[x / 2] | (x % 2 == 0 ? level << 4 : level));
    }
  }
  return rows;
}

std::string GreyPalette() {
  std::string palette;
  for (const uint8_t level : kGreyLevels) palette.append(3, static_cast<char>(level));
  return palette;
}

}  // namespace palvetta
