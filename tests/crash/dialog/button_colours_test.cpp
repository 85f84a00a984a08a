/*
 * Tests the colour arithmetic the dialog's buttons use: stepping a colour lighter or darker,
 * blending two colours in steps, blending a channel by alpha, and placing a caption.
 */
#include "crash/dialog/button_colours.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

TEST(StepColour, LightensUnlessTwoChannelsWouldOverflow) {
  const struct {
    TRgb Colour;
    int Step;
    TRgb Expected;
  } cases[] = {
      {{212, 208, 200}, 16, {228, 224, 216}},
      {{250, 100, 100}, 16, {255, 116, 116}},  // one channel overflows: it is clamped
      {{250, 245, 100}, 16, {234, 229, 84}},   // two overflow: darkened instead
      {{255, 255, 255}, 16, {239, 239, 239}},
      {{10, 250, 250}, 16, {0, 234, 234}},     // darkening clamps at 0
      {{0, 0, 0}, 8, {8, 8, 8}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepColour(c.Colour, c.Step), c.Expected) << int(c.Colour.R) << "," << int(c.Colour.G) << ","
                                                        << int(c.Colour.B) << " by " << c.Step;
  }
}

// A blend at step s of n moves each channel linearly: 212 + (64 - 212) * 4 / 8 = 138 at the
// midpoint.
TEST(BlendColour, GoesLinearlyFromOneColourToTheOther) {
  const TRgb face{212, 208, 200};
  const TRgb shadow{64, 64, 64};
  EXPECT_EQ(BlendColour(face, shadow, 0, 8), face);
  EXPECT_EQ(BlendColour(face, shadow, 8, 8), shadow);
  EXPECT_EQ(BlendColour(face, shadow, 4, 8), (TRgb{138, 136, 132}));
  EXPECT_EQ(BlendColour(shadow, face, 1, 4), (TRgb{101, 100, 98}));
}

// All three cases fit (200 * (255 - a) + 40 * (a + 1)) / 256; for example, a = 127 gives 30720 /
// 256 = 120.
TEST(BlendAlpha, OpaqueKeepsThePixelTransparentNearlyTheBackground) {
  EXPECT_EQ(BlendAlpha(200, 40, 255), 40);
  EXPECT_EQ(BlendAlpha(200, 40, 0), 199);  // (200 * 255 + 40) / 256
  EXPECT_EQ(BlendAlpha(200, 40, 127), 120);
}

TEST(CaptionLeft, CentresTheCaptionRightOfTheImage) {
  EXPECT_EQ(CaptionLeft(135, 100), 27);
  EXPECT_EQ(CaptionLeft(135, 50), 52);
  EXPECT_EQ(CaptionLeft(75, 20), 37);
}

}  // namespace
}  // namespace palvetta
