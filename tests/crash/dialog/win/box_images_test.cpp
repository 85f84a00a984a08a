// The exception box's pictures as the program carries them: each found with its size and
// alpha, and blended over a canvas as the buttons are drawn.
#include "crash/dialog/win/box_images.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace palvetta {
namespace {

TEST(BoxImages, TheProgramCarriesEachPictureWithAlpha) {
  const HMODULE program = GetModuleHandleW(nullptr);
  for (int index = 0; index < kBoxImageCount; ++index) {
    const TBoxImage image = LoadBoxImage(program, index);
    ASSERT_EQ(image.Size, index == biBig ? 32 : 16) << index;
    bool transparent = false, opaque = false;
    for (const uint32_t pixel : image.Pixels) {
      transparent = transparent || (pixel >> 24) == 0;
      opaque = opaque || (pixel >> 24) == 255;
    }
    EXPECT_TRUE(transparent && opaque) << "picture " << index << " has no alpha";
  }
  // A module without them, and an index beyond them: no picture.
  EXPECT_TRUE(LoadBoxImage(GetModuleHandleW(L"kernel32.dll"), biBig).Empty());
  EXPECT_TRUE(LoadBoxImage(program, kBoxImageCount).Empty());
}

TEST(BoxImages, BlendingKeepsTheBackgroundWhereThePictureIsClearAndStaysOnTheCanvas) {
  TBoxImage image;
  image.Size = 2;
  image.Pixels = {0xFF0000FF, 0x00FF0000, 0x80FFFFFF, 0xFF00FF00};  // opaque blue, clear red, half white, green
  std::vector<uint32_t> canvas(3 * 3, 0x00404040);
  BlendBoxImage(image, canvas.data(), 3, 3, 1, 1);
  EXPECT_EQ(canvas[0], 0x00404040u);         // outside the picture
  EXPECT_EQ(canvas[1 * 3 + 1], 0x000000FFu);  // opaque
  EXPECT_EQ(canvas[1 * 3 + 2], 0x00403F3Fu);  // clear: (64 * 255 + pixel) / 256 each
  EXPECT_EQ(canvas[2 * 3 + 1], 0x00A0A0A0u);  // half: (64 * 127 + 255 * 129) / 256
  EXPECT_EQ(canvas[2 * 3 + 2], 0x0000FF00u);
  // Placed partly off the canvas: only the part on it is drawn.
  std::vector<uint32_t> small(2 * 2, 0);
  BlendBoxImage(image, small.data(), 2, 2, 1, 1);
  EXPECT_EQ(small[3], 0x000000FFu);
  EXPECT_EQ(small[0], 0u);
}

}  // namespace
}  // namespace palvetta
