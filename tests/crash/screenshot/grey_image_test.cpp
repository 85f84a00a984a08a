// The 16-grey form: the grey value of a colour, the nearest level, and the packing of two
// pixels per byte.
#include <gtest/gtest.h>

#include "crash/screenshot/grey_image.h"
#include "sample_images.h"

namespace palvetta {
namespace {

using testing::TRgb;
using testing::TTestImage;

TEST(MakeGrey, WeighsTheChannelsAndKeepsTheResultInEveryChannel) {
  const struct {
    TRgb Color;
    uint8_t Grey;
  } cases[] = {{{255, 255, 255}, 255}, {{0, 0, 0}, 0}, {{255, 0, 0}, 76},
               {{0, 255, 0}, 150},     {{0, 0, 255}, 27}, {{100, 150, 200}, 140}};
  TTestImage image(6, 1);
  for (int i = 0; i < 6; ++i) image.Set(i, 0, cases[i].Color);
  MakeGrey(image.View());
  for (int i = 0; i < 6; ++i) {
    const uint8_t g = cases[i].Grey;
    EXPECT_EQ(image.At(i, 0), (TRgb{g, g, g})) << i;
  }
}

TEST(NearestGreyLevel, TheNearestLevelAndTheLowerOneOnATie) {
  const struct {
    uint8_t Grey;
    int Level;
  } cases[] = {{0, 0},    {13, 0},   {14, 0},   {15, 1},   {28, 1},   {40, 1},   {41, 2},
               {117, 5},  {118, 6},  {147, 7},  {148, 8},  {248, 14}, {249, 15}, {255, 15}};
  for (const auto& c : cases) EXPECT_EQ(NearestGreyLevel(c.Grey), c.Level) << int{c.Grey};
}

TEST(GreyIndexRows, TwoPixelsPerByteTheFirstInTheHighHalf) {
  // One pixel wide: rows of 2 bytes, the pixel in the high half.
  TTestImage narrow(1, 3);
  narrow.Set(0, 0, {255, 255, 255});
  narrow.Set(0, 1, {0, 0, 0});
  narrow.Set(0, 2, {28, 28, 28});
  EXPECT_EQ(GreyIndexRows(narrow.View()), std::string("\x00\xF0\x00\x00\x00\x10", 6));
  // Three wide: the odd last pixel's low half is 0; rows from the top.
  TTestImage odd(3, 2);
  odd.Set(0, 0, {52, 52, 52});
  odd.Set(1, 0, {73, 73, 73});
  odd.Set(2, 0, {255, 255, 255});
  odd.Set(0, 1, {255, 255, 255});
  EXPECT_EQ(GreyIndexRows(odd.View()), std::string("\x00\x23\xF0\x00\xF0\x00", 6));
}

TEST(GreyPalette, SixteenLevelsAsEqualTriples) {
  const std::string palette = GreyPalette();
  ASSERT_EQ(palette.size(), 48u);
  EXPECT_EQ(palette.substr(0, 6), std::string("\x00\x00\x00\x1C\x1C\x1C", 6));
  EXPECT_EQ(palette.substr(45), "\xFF\xFF\xFF");
}

}  // namespace
}  // namespace palvetta
