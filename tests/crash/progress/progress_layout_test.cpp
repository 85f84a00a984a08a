#include "crash/progress/progress_layout.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

TProgressMeasures Measures(int textWidth, int textHeight, bool bitmap) {
  TProgressMeasures measures;
  measures.TextWidth = textWidth;
  measures.TextHeight = textHeight;
  measures.Bitmap = bitmap;
  measures.ScrollArrowHeight = 17;
  measures.DialogFrameWidth = 3;
  measures.DialogFrameHeight = 4;
  measures.SmallCaptionHeight = 15;
  return measures;
}

TEST(LayoutProgressWindow, TextLineAboveTheBarInAtLeast220Pixels) {
  const struct {
    const char* Case;
    TProgressMeasures Measures;
    TProgressLayout Expected;
  } cases[] = {
      // width: text area + 22 + two frames; height: text + small caption + bar + two
      // frames + 36.
      {"short text", Measures(100, 13, false), {{}, {11, 12, 220, 13}, {11, 37, 220, 17}, 248, 89}},
      {"long text", Measures(400, 26, false), {{}, {11, 12, 400, 26}, {11, 50, 400, 17}, 428, 102}},
      // The picture at (9, 9); the text 40 further right, a short one in the middle of
      // 26 pixels, which it counts as.
      {"picture and a short text", Measures(100, 13, true),
       {{9, 9, 32, 32}, {51, 18, 180, 13}, {11, 50, 220, 17}, 248, 102}},
      {"picture and a long text", Measures(300, 39, true),
       {{9, 9, 32, 32}, {51, 12, 300, 39}, {11, 63, 340, 17}, 368, 115}},
      {"picture and a text just wide enough", Measures(180, 26, true),
       {{9, 9, 32, 32}, {51, 12, 180, 26}, {11, 50, 220, 17}, 248, 102}},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutProgressWindow(c.Measures), c.Expected) << c.Case;
}

TEST(ProgressWindowPlace, CornerSlotsStackUpwardsTwoPixelsFromTheEdges) {
  const TScreenArea work{0, 0, 1280, 994};
  const struct {
    int Slot;
    TScreenPoint Expected;
  } cases[] = {{0, {1030, 905}}, {1, {1030, 818}}, {7, {1030, 296}}};
  for (const auto& c : cases) EXPECT_EQ(CornerPosition(work, 248, 87, c.Slot), c.Expected) << c.Slot;
  // A work area that does not start at the screen's corner (a task bar at the top left).
  EXPECT_EQ(CornerPosition({60, 30, 1280, 1024}, 248, 87, 0), (TScreenPoint{1030, 935}));
}

TEST(ProgressWindowPlace, FallbackWorkAreaAndCentre) {
  const TScreenArea fallback = FallbackWorkArea(1280, 971, 19);
  EXPECT_EQ(fallback.Left, 0);
  EXPECT_EQ(fallback.Top, 0);
  EXPECT_EQ(fallback.Right, 1280);
  EXPECT_EQ(fallback.Bottom, 990);
  EXPECT_EQ(CentredPosition(1280, 1024, 248, 87), (TScreenPoint{516, 468}));
}

}  // namespace
}  // namespace palvetta
