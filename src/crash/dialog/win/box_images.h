#pragma once
// The exception box's pictures: square 32-bit bitmaps with alpha, kept as bitmap
// resources whose names begin with "MEI" in the module the exception belongs to.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace palvetta {

// The images by index: the seven buttons (TBoxButton order), then the disabled continue
// button's and the box's own 32 by 32 icon.
enum TBoxImageIndex : int { biCantContinue = 7, biBig = 8 };
inline constexpr int kBoxImageCount = 9;

struct TBoxImage {
  int Size = 0;                  // 0: no image
  std::vector<uint32_t> Pixels;  // rows top down, each pixel 0xAARRGGBB
  bool Empty() const { return Size == 0; }
};

// The image of that index from the module's resources: 16 by 16 for the buttons, 32 by 32
// for the icon. A missing resource, or one whose length is not exactly a 40-byte header
// and those pixels, gives no image.
TBoxImage LoadBoxImage(HMODULE module, int index);

// Blends the image over the pixels of a 32-bit canvas (rows top down, width pixels wide)
// at (left, top), cut at the canvas's edges.
void BlendBoxImage(const TBoxImage& image, uint32_t* canvas, int width, int height, int left, int top);

}  // namespace palvetta
