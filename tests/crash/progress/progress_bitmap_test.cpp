/*
 * Checks that BlendProgressBitmap turns a resource of exactly kProgressBitmapResourceBytes into
 * 4096 bytes of 4-byte pixels. Each colour is mixed with the given background by the pixel's alpha
 * and rounded, and the fourth byte is set to 0. A resource of any other size yields an empty
 * result.
 */
#include "crash/progress/progress_bitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace palvetta {
namespace {

// A resource whose every pixel is the given one.
std::string Resource(uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha, size_t size = kProgressBitmapResourceBytes) {
  std::string bytes(size, '\0');
  // The first 40 bytes stay zero, and pixels follow in blue, green, red, alpha order; with size 0
  // the loop never runs.
  for (size_t at = 40; at + 4 <= size; at += 4) {
    bytes[at] = static_cast<char>(blue);
    bytes[at + 1] = static_cast<char>(green);
    bytes[at + 2] = static_cast<char>(red);
    bytes[at + 3] = static_cast<char>(alpha);
  }
  return bytes;
}

TEST(BlendProgressBitmap, BlendsEachPixelOntoTheBackgroundByItsAlpha) {
  // The background: red 240, green 240, blue 240 (a button face).
  const struct {
    const char* Case;
    uint8_t Alpha;
    uint8_t Blue, Green, Red;
  } cases[] = {
      {"transparent: the background", 0, 240, 240, 240},
      {"opaque: the picture", 255, 10, 100, 200},
      {"half: between, rounded", 128, 125, 170, 220},
  };
  // Half case: blue is (10 x 128 + 240 x 127) / 255 = 124.55, rounded to 125; green 43280 / 255
  // gives 170 and red 56080 / 255 gives 220.
  for (const auto& c : cases) {
    const std::vector<uint8_t> pixels = BlendProgressBitmap(Resource(10, 100, 200, c.Alpha), 240, 240, 240);
    ASSERT_EQ(pixels.size(), 4096u) << c.Case;
    EXPECT_EQ(pixels[0], c.Blue) << c.Case;
    EXPECT_EQ(pixels[1], c.Green) << c.Case;
    EXPECT_EQ(pixels[2], c.Red) << c.Case;
    EXPECT_EQ(pixels[3], 0) << c.Case;
    EXPECT_EQ(pixels[4092], c.Blue) << c.Case << ": the last pixel";
  }
}

TEST(BlendProgressBitmap, OnlyAPictureOfExactlyItsSizeIsDrawn) {
  for (const size_t size : {size_t{0}, kProgressBitmapResourceBytes - 4, kProgressBitmapResourceBytes + 4}) {
    EXPECT_TRUE(BlendProgressBitmap(Resource(1, 2, 3, 255, size), 0, 0, 0).empty()) << size;
  }
}

}  // namespace
}  // namespace palvetta
