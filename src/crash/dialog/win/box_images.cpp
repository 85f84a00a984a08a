/*
 * Loads the box's pictures from a module's bitmap resources and blends them onto 32-bit canvases.
 * A resource is accepted only when it is exactly a 40-byte header followed by size * size 32-bit
 * pixels. Its rows are turned top down when the header's height is positive. Blending mixes each
 * colour channel by the image pixel's own alpha byte.
 */
#include "crash/dialog/win/box_images.h"

#include <cstring>

#include "crash/dialog/button_colours.h"

namespace palvetta {
namespace {

constexpr const wchar_t* kImageNames[kBoxImageCount] = {
    L"MEISEND",  L"MEISAVE",  L"MEIPRINT",        L"MEISHOW", L"MEICONTINUE",
    L"MEIRESTART", L"MEICLOSE", L"MEICANTCONTINUE", L"MEIBIG",
};
constexpr int kButtonImageSize = 16;
constexpr int kIconImageSize = 32;
constexpr size_t kHeaderSize = 40;

}  // namespace

TBoxImage LoadBoxImage(HMODULE module, int index) {
  TBoxImage image;
  if (index < 0 || index >= kBoxImageCount) return image;
  const int size = index == biBig ? kIconImageSize : kButtonImageSize;
  const HRSRC resource = FindResourceW(module, kImageNames[index], MAKEINTRESOURCEW(2) /* RT_BITMAP */);
  if (!resource) return image;
  const DWORD length = SizeofResource(module, resource);
  const HGLOBAL loaded = LoadResource(module, resource);
  const auto* bytes = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
  // A 16-pixel button image must be 40 + 4 * 16 * 16 = 1064 bytes, and the 32-pixel icon 40 + 4096
  // = 4136 bytes. Any other length, such as one with a colour table, gives an empty image.
  if (!bytes || length != kHeaderSize + 4u * size * size) return image;
  BITMAPINFOHEADER header;
  std::memcpy(&header, bytes, sizeof header);
  const bool bottomUp = header.biHeight > 0;
  image.Size = size;
  image.Pixels.resize(static_cast<size_t>(size) * size);
  for (int row = 0; row < size; ++row) {
    // A positive biHeight means bottom-up rows, so row 0 of the image comes from the resource's
    // last row.
    const int source = bottomUp ? size - 1 - row : row;
    std::memcpy(&image.Pixels[static_cast<size_t>(row) * size], bytes + kHeaderSize + 4u * source * size, 4u * size);
  }
  return image;
}

void BlendBoxImage(const TBoxImage& image, uint32_t* canvas, int width, int height, int left, int top) {
  for (int y = 0; y < image.Size; ++y) {
    if (top + y < 0 || top + y >= height) continue;
    for (int x = 0; x < image.Size; ++x) {
      if (left + x < 0 || left + x >= width) continue;
      const uint32_t pixel = image.Pixels[static_cast<size_t>(y) * image.Size + x];
      uint32_t& target = canvas[static_cast<size_t>(top + y) * width + left + x];
      const auto alpha = static_cast<uint8_t>(pixel >> 24);
      uint32_t blended = 0;
      // Blue, green and red are blended one by one. The canvas's top byte ends up 0, as the rest
      // of the painter writes it.
      for (const int shift : {0, 8, 16}) {
        blended |=
            uint32_t{BlendAlpha(static_cast<uint8_t>(target >> shift), static_cast<uint8_t>(pixel >> shift), alpha)}
            << shift;
      }
      target = blended;
    }
  }
}

}  // namespace palvetta
