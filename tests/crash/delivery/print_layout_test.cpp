#include "crash/delivery/print_layout.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

// An A4 PostScript printer at 300 dpi with a quarter-inch unprintable edge.
constexpr TPrinterMetrics kA4At300{2329, 3358, 197, 284, 75, 75, 300};

TEST(UnitsPerCentimetre, RoundsToTheNearestDeviceUnit) {
  const struct {
    int Resolution, SizeMm, Expected;
  } cases[] = {
      {2329, 197, 118},  // 118.22
      {3358, 284, 118},  // 118.24
      {1000, 60, 167},   // 166.67 rounds up
      {1000, 80, 125},   // 125 exactly
      {1010, 80, 126},   // 126.25 rounds down
      {500, 0, 0},       // a device that reports no size
  };
  for (const auto& c : cases)
    EXPECT_EQ(UnitsPerCentimetre(c.Resolution, c.SizeMm), c.Expected) << c.Resolution << " / " << c.SizeMm;
}

TEST(PrintLayoutOf, MeasuresTheMarginsFromThePapersEdges) {
  const TPrintLayout layout = PrintLayoutOf(kA4At300);
  EXPECT_EQ(layout.Top, 118 - 75);                    // 1 cm from the top edge
  EXPECT_EQ(layout.Left, 2 * 118 - 75);               // 2 cm from the left edge
  EXPECT_EQ(layout.TextWidth, 2329 - 161 - (118 - 75));  // up to 1 cm before the right edge
  EXPECT_EQ(layout.TextHeight, 3358 - 2 * 43);
  EXPECT_EQ(layout.FontHeight, -33);                  // 8 points at 300 dpi

  // A printer that prints up to the paper's edge keeps the same distances from it.
  const TPrintLayout edgeless = PrintLayoutOf({2480, 3508, 210, 297, 0, 0, 300});
  EXPECT_EQ(edgeless.Top, 118);
  EXPECT_EQ(edgeless.Left, 236);
  EXPECT_EQ(edgeless.TextWidth, 2480 - 236 - 118);
}

TEST(ScreenshotZoom, FitsThePictureIntoThePageInWidthAndInHeight) {
  const TPrintLayout layout = PrintLayoutOf(kA4At300);
  const int roomX = kA4At300.HorzRes - 2 * layout.Left;
  const int roomY = layout.TextHeight - layout.Left - kPictureGap;
  const struct {
    int Width, Height;
    float Expected;
  } cases[] = {
      {1920, 1080, static_cast<float>(roomX) / 1920},  // a wide screen: the width limits
      {1080, 1920, static_cast<float>(roomY) / 1920},  // an upright one: the height limits
      {100, 50, static_cast<float>(roomX) / 100},      // a small one grows to the width
      {0, 600, 0.0f},
      {800, 0, 0.0f},
  };
  for (const auto& c : cases) {
    const float zoom = ScreenshotZoom(kA4At300, layout, c.Width, c.Height);
    EXPECT_FLOAT_EQ(zoom, c.Expected) << c.Width << "x" << c.Height;
    EXPECT_LE(static_cast<int>(zoom * static_cast<float>(c.Width)), roomX);
    EXPECT_LE(static_cast<int>(zoom * static_cast<float>(c.Height)), roomY);
  }
}

TEST(ScreenshotZoom, IsZeroWhenThePageLeavesNoRoom) {
  const TPrinterMetrics tiny{300, 300, 25, 25, 0, 0, 300};  // margins wider than the paper
  EXPECT_EQ(ScreenshotZoom(tiny, PrintLayoutOf(tiny), 640, 480), 0.0f);
}

TEST(ScreenCaptureCaption, NamesTheImagesSize) {
  EXPECT_EQ(ScreenCaptureCaption(1920, 1080), "Screen Capture (1920x1080)");
}

}  // namespace
}  // namespace palvetta
