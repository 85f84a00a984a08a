#include "crash/dialog/simple_box_layout.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

TSimpleBoxMeasures Measures(int dpi, int screenHeight, int okCaption, int textWidth, int textHeight) {
  TSimpleBoxMeasures measures;
  measures.Dpi = dpi;
  measures.ScreenWidth = 1024;
  measures.ScreenHeight = screenHeight;
  measures.CaptionHeight = 20;
  measures.OkCaptionWidth = okCaption;
  measures.TextWidth = textWidth;
  measures.TextHeight = textHeight;
  return measures;
}

TEST(LayoutSimpleBox, CentresTheButtonInTheSecondRowBelowTheMessage) {
  const struct {
    const char* Case;
    TSimpleBoxMeasures Measures;
    TSimpleBoxLayout Expected;
  } cases[] = {
      // A narrow OK button is widened to 79; the message sets the width.
      {"short caption", Measures(96, 768, 20, 100, 13), {120, 79, {11, 12, 100, 13}, {22, 45, 75, 23}}},
      // The button sets the width: its caption plus 39, the box 26 wider.
      {"long caption", Measures(96, 768, 60, 50, 13), {125, 79, {11, 12, 50, 13}, {15, 45, 95, 23}}},
      // The box stays 5 title bars lower than the screen: the message is cut, the button stays.
      {"message higher than the screen", Measures(96, 400, 20, 600, 1000),
       {620, 300, {11, 12, 600, 234}, {272, 266, 75, 23}}},
      {"twice the dots per inch", Measures(192, 768, 40, 200, 26), {240, 158, {22, 24, 200, 26}, {45, 90, 150, 46}}},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutSimpleBox(c.Measures), c.Expected) << c.Case;
}

TEST(SimpleBoxWrapWidth, WrapsLongMessagesWideButWithinTwoThirdsOfTheScreen) {
  TSimpleBoxMeasures measures = Measures(96, 768, 20, 0, 0);
  EXPECT_EQ(SimpleBoxWrapWidth(measures), 644);
  measures.OkCaptionWidth = 700;  // a box as wide as its button
  EXPECT_EQ(SimpleBoxWrapWidth(measures), 682);
  measures.ScreenWidth = 600;
  measures.OkCaptionWidth = 20;
  EXPECT_EQ(SimpleBoxWrapWidth(measures), 400);
}

}  // namespace
}  // namespace palvetta
