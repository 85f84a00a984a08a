// Screenshots as PNG files, read back by libpng: colours come back exactly while an
// image has no more than 256 of them in distinct 5-bit cells, the nearest entry serves
// otherwise, and the grey form takes over as each format says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "codec/checksums.h"
#include "codec/deflate.h"
#include "crash/screenshot/color_quantizer.h"
#include "crash/screenshot/grey_image.h"
#include "crash/screenshot/screenshot_png.h"
#include "libpng_reader.h"
#include "sample_images.h"

namespace palvetta {
namespace {

using testing::TDecodedPng;
using testing::TRgb;
using testing::TTestImage;

TDecodedPng Decoded(const std::string& png) {
  TDecodedPng decoded;
  EXPECT_TRUE(testing::DecodePng(png, decoded)) << decoded.Error;
  return decoded;
}

TEST(ScreenshotPng, FewColorsInDistinctCellsComeBackExactly) {
  struct TCase {
    int Colors, Width, Height;
  };
  const TCase cases[] = {{1, 1, 1},    {2, 3, 2},     {17, 13, 7},   {255, 64, 40},
                         {256, 256, 256}, {256, 1, 256}, {100, 1001, 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Colors) + " colours in " + std::to_string(c.Width) + "x" + std::to_string(c.Height));
    TTestImage image = testing::ImageOfColors(c.Width, c.Height, testing::ColorsInDistinctCells(c.Colors, c.Colors));
    const TTestImage original = image;
    const TDecodedPng png = Decoded(ScreenshotPngBytes(image.View(), TPngFormat::pf256Colors));
    EXPECT_EQ(image, original) << "a colour PNG leaves the bitmap as it is";
    ASSERT_EQ(png.Width, c.Width);
    ASSERT_EQ(png.Height, c.Height);
    EXPECT_EQ(png.BitDepth, 8);
    EXPECT_EQ(png.ColorType, 3);
    ASSERT_EQ(png.Palette.size(), 256u);
    // One entry per colour, the entries no box filled are zeros.
    for (size_t i = c.Colors; i < 256; ++i) EXPECT_EQ(png.Palette[i], (TRgb{0, 0, 0})) << "entry " << i;
    int wrong = 0;
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x) wrong += png.At(x, y) != original.At(x, y);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ScreenshotPng, ManyColorsGetTheNearestOfAFullPalette) {
  TTestImage image = testing::PhotoLikeImage(320, 200);
  const TTestImage original = image;
  const TDecodedPng png = Decoded(ScreenshotPngBytes(image.View(), TPngFormat::pf256Colors));
  ASSERT_EQ(png.Palette.size(), 256u);
  long long totalError = 0;
  int worst = 0;
  for (int y = 0; y < png.Height; ++y)
    for (int x = 0; x < png.Width; ++x) {
      const TRgb got = png.At(x, y), want = original.At(x, y);
      const int error = std::abs(got[0] - want[0]) + std::abs(got[1] - want[1]) + std::abs(got[2] - want[2]);
      totalError += error;
      worst = std::max(worst, error);
    }
  // A palette that followed the image's colours poorly (a wrong split, moments, or
  // mapping) misses by far more than these.
  EXPECT_LT(static_cast<double>(totalError) / (png.Width * png.Height), 16.0);
  EXPECT_LT(worst, 60);
}

TEST(ColorIndexRows, TheNearestFilledEntryBySummedDifferencesFirstOnATie) {
  TColorPalette palette;
  const uint8_t entries[] = {30, 0, 0, 12, 12, 12, 0, 0, 30, 200, 200, 200};
  std::copy(std::begin(entries), std::end(entries), palette.Rgb.begin());
  palette.Count = 4;
  const struct {
    TRgb Pixel;
    char Index;
  } cases[] = {
      {{0, 0, 0}, 0},        // 30 against 36: the sum decides, not the squares (900 against 432)
      {{16, 16, 16}, 1},
      {{30, 0, 30}, 0},      // 30 from entries 0 and 2: the first wins
      {{255, 255, 255}, 3},
  };
  TTestImage image(4, 1);
  for (int i = 0; i < 4; ++i) image.Set(i, 0, cases[i].Pixel);
  const std::string rows = ColorIndexRows(image.View(), palette);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], 0) << "filter byte";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[1 + i], cases[i].Index) << i;
  // Entries after Count are not searched, however near they are.
  palette.Count = 1;
  TTestImage grey(1, 1, {12, 12, 12});
  EXPECT_EQ(ColorIndexRows(grey.View(), palette), std::string(2, '\0'));
}

TEST(ScreenshotPng, GreyFormsAsEachFormatAsks) {
  // A photograph's colour PNG is several times larger than its grey one, a screen's is not.
  const auto bytesOf = [](TTestImage image, TPngFormat format) { return ScreenshotPngBytes(image.View(), format); };
  const TTestImage photo = testing::PhotoLikeImage(640, 480);
  const std::string color = bytesOf(photo, TPngFormat::pf256Colors);
  const std::string grey = bytesOf(photo, TPngFormat::pf16Grays);
  ASSERT_GT(color.size(), 51200u);
  ASSERT_LT(grey.size(), color.size());
  EXPECT_EQ(Decoded(color).BitDepth, 8) << "256 colours never fall back while the colour PNG can be made";
  EXPECT_EQ(Decoded(grey).BitDepth, 4);
  EXPECT_EQ(Decoded(grey).Palette.size(), 16u);

  // Over the limit: the smaller of the two, and the bitmap left grey.
  TTestImage limited = photo;
  EXPECT_EQ(ScreenshotPngBytes(limited.View(), TPngFormat::pf50kb), grey);
  TTestImage greyPhoto = photo;
  MakeGrey(greyPhoto.View());
  EXPECT_EQ(limited, greyPhoto);

  // Within the limit: the colour PNG, the bitmap untouched.
  TTestImage screen = testing::ScreenLikeImage(400, 300);
  const TTestImage original = screen;
  const std::string small = ScreenshotPngBytes(screen.View(), TPngFormat::pf300kb);
  EXPECT_EQ(Decoded(small).BitDepth, 8);
  EXPECT_EQ(screen, original);
}

TEST(ScreenshotPng, GreyPixelsAreTheNearestLevels) {
  TTestImage image(5, 2);
  const TRgb colors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {100, 150, 200}, {255, 255, 255}};
  for (int x = 0; x < 5; ++x) image.Set(x, 0, colors[x]), image.Set(x, 1, colors[4 - x]);
  const TDecodedPng png = Decoded(ScreenshotPngBytes(image.View(), TPngFormat::pf16Grays));
  // Greys 76, 150, 27, 140, 255 become the levels 73, 155, 28, 140, 255.
  const uint8_t levels[] = {73, 155, 28, 140, 255};
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(png.At(x, 0), (TRgb{levels[x], levels[x], levels[x]})) << x;
    EXPECT_EQ(png.At(x, 1), (TRgb{levels[4 - x], levels[4 - x], levels[4 - x]})) << x;
  }
}

// A compressor that gives nothing, and one that gives nothing the first time only.
uint64_t FailingDeflate(const void*, void*, uint64_t, uint64_t) { return 0; }
int deflateCalls = 0;
uint64_t FirstCallFails(const void* source, void* destination, uint64_t length, uint64_t room) {
  return ++deflateCalls == 1 ? 0 : DeflateBuffer(source, destination, length, room);
}

TEST(ScreenshotPng, NoCompressedDataMeansNoPng) {
  for (const TPngFormat format : {TPngFormat::pf256Colors, TPngFormat::pf16Grays, TPngFormat::pf100kb}) {
    TTestImage image = testing::ScreenLikeImage(64, 48);
    EXPECT_EQ(ScreenshotPngBytes(image.View(), format, FailingDeflate), "") << static_cast<int>(format);
  }
  // The colour PNG could not be made: 256 colours fall back to grey.
  TTestImage image = testing::ScreenLikeImage(64, 48);
  deflateCalls = 0;
  const std::string png = ScreenshotPngBytes(image.View(), TPngFormat::pf256Colors, FirstCallFails);
  EXPECT_EQ(Decoded(png).BitDepth, 4);
  TTestImage empty(0, 0);
  EXPECT_EQ(ScreenshotPngBytes(empty.View(), TPngFormat::pf256Colors), "");
}

uint32_t Big32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
}

TEST(ScreenshotPng, ChunksInOrderAndAZlibStreamOfTheRows) {
  TTestImage image(3, 1, {255, 255, 255});
  const std::string png = ScreenshotPngBytes(image.View(), TPngFormat::pf16Grays);
  ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  std::string types;
  std::string idat;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = Big32(png, at);
    types += png.substr(at + 4, 4) + " ";
    if (png.compare(at + 4, 4, "IDAT") == 0) idat = png.substr(at + 8, length);
    at += 12 + length;
  }
  EXPECT_EQ(types, "IHDR PLTE IDAT IEND ");
  ASSERT_GE(idat.size(), 6u);
  EXPECT_EQ(idat.substr(0, 2), "\x78\x01");
  const std::string rows("\x00\xFF\xF0", 3);  // filter byte, two white pixels, one and a zero half
  EXPECT_EQ(Big32(idat, idat.size() - 4), Adler32Update(1, rows.data(), rows.size()));
}

}  // namespace
}  // namespace palvetta
