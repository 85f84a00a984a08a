// The zoom: the box reduced to the image's aspect, the filter's weights, and resampled
// rows against values worked out apart from this code (a floating-point model of the
// filter with the same rounding of the weights to 16.16).
#include <gtest/gtest.h>

#include <vector>

#include "crash/screenshot/zoom.h"
#include "sample_images.h"

namespace palvetta {
namespace {

using testing::TTestImage;

TEST(ZoomedSize, KeepsTheImagesAspectInsideTheBox) {
  struct TCase {
    TImageSize Image, Box, Expected;
  };
  const TCase cases[] = {
      {{200, 100}, {100, 50}, {100, 50}},    // same aspect: exactly the box
      {{1920, 1080}, {640, 360}, {640, 360}},
      {{100, 50}, {400, 50}, {100, 50}},     // wider box: the height kept, the width reduced
      {{100, 50}, {400, 100}, {200, 100}},
      {{100, 50}, {50, 400}, {50, 25}},      // taller box: the width kept
      {{101, 51}, {50, 50}, {50, 25}},       // 50 × 51 / 101, truncated
      {{3, 1000}, {100, 100}, {0, 100}},     // too thin to show: nothing to create
      {{0, 10}, {100, 100}, {0, 0}},
      {{10, 10}, {0, 100}, {0, 0}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ZoomedSize(c.Image, c.Box), c.Expected)
        << c.Image.Width << "x" << c.Image.Height << " into " << c.Box.Width << "x" << c.Box.Height;
  }
}

TEST(MitchellWeight, KnownValuesOfTheFilter) {
  const struct {
    double X, Weight;
  } cases[] = {{0, 8.0 / 9}, {0.25, 0.7821180555555555}, {-0.5, 0.5347222222222222}, {1, 1.0 / 18},
               {1.5, -0.03472222222222232}, {-1.5, -0.03472222222222232}, {2, 0}, {2.5, 0}};
  for (const auto& c : cases) EXPECT_NEAR(MitchellWeight(c.X), c.Weight, 1e-12) << c.X;
}

// One row of red values resampled to the target width (and its column the same way).
std::vector<int> Resampled(const std::vector<int>& reds, int targetSize, bool vertical) {
  const int n = static_cast<int>(reds.size());
  TTestImage source(vertical ? 1 : n, vertical ? n : 1);
  for (int i = 0; i < n; ++i) source.Set(vertical ? 0 : i, vertical ? i : 0, {static_cast<uint8_t>(reds[i]), 0, 0});
  TTestImage target(vertical ? 1 : targetSize, vertical ? targetSize : 1, {1, 2, 3});
  ResampleMitchell(source.View(), target.View());
  std::vector<int> result;
  for (int i = 0; i < targetSize; ++i) {
    const testing::TRgb pixel = target.At(vertical ? 0 : i, vertical ? i : 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    result.push_back(pixel[0]);
  }
  EXPECT_EQ(target.View().Pixel(0, 0)[3], 0) << "the unused byte";
  return result;
}

TEST(ResampleMitchell, RowsAndColumnsMatchTheFiltersKnownValues) {
  struct TCase {
    std::vector<int> Source;
    int TargetSize;
    std::vector<int> Expected;
  };
  const TCase cases[] = {
      {{0, 0, 255, 255}, 8, {0, 0, 14, 127, 240, 255, 255, 255}},  // an edge enlarged: overshoot clamped
      {{0, 0, 255, 255}, 2, {5, 184}},                             // halved: the filter twice as wide
      {{10, 50, 90, 130, 170, 210}, 4, {25, 68, 131, 188}},        // two thirds
      {{0, 255, 0, 255, 0, 255}, 3, {127, 127, 139}},              // stripes averaged, mirrored at the end
      {{200}, 3, {200, 199, 199}},                                 // one pixel: mirrored into itself
      {{255, 255, 255, 255, 255, 255, 255}, 3, {254, 255, 255}},   // rounded weights lose a step
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Resampled(c.Source, c.TargetSize, false), c.Expected) << "row of " << c.Source.size();
    EXPECT_EQ(Resampled(c.Source, c.TargetSize, true), c.Expected) << "column of " << c.Source.size();
  }
}

TEST(ResampleMitchell, SameSizeAndAConstantImageStayAsTheyAre) {
  // At scale 1 the weights are 1/18, 8/9, 1/18: a flat image keeps every value.
  TTestImage flat(9, 7, {12, 200, 77});
  TTestImage copy(9, 7);
  ResampleMitchell(flat.View(), copy.View());
  EXPECT_EQ(copy, flat);
  // Enlarged, the weights at fractions of a pixel are rounded and each pass's shift drops
  // the remainder: at most a step lost per pass.
  TTestImage larger(20, 15);
  ResampleMitchell(flat.View(), larger.View());
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) {
      const testing::TRgb pixel = larger.At(x, y);
      EXPECT_NEAR(pixel[0], 12, 2);
      EXPECT_NEAR(pixel[1], 200, 2);
      EXPECT_NEAR(pixel[2], 77, 2);
    }
}

}  // namespace
}  // namespace palvetta
