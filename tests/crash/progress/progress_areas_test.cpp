/*
 * Tests how TProgressAreas maps a position within the current weighted area onto one bar over all
 * areas, how the current area is chosen, and how area texts are kept. The bar cases follow one
 * formula: take the weights of the areas before the current one, add the current weight times the
 * position over 1000, then multiply by 1000 over the total weight, with each division truncating.
 * A position below 0 counts as 0 and one above 1000 counts as 1000, and with no weight at all the
 * bar is the position itself.
 */
#include "crash/progress/progress_areas.h"

#include <gtest/gtest.h>

#include <vector>

namespace palvetta {
namespace {

// Gives every area the same text, so only the weights matter to the bar cases.
TProgressAreas AreasOf(const std::vector<int64_t>& weights) {
  TProgressAreas areas;
  for (const int64_t weight : weights) areas.Add(weight, u"step");
  return areas;
}

TEST(ProgressAreas, TheBarShowsTheWholeWorkWithEachDivisionTruncating) {
  const struct {
    const char* Case;
    std::vector<int64_t> Weights;
    int Area;
    int Position;
    int Bar;
  } cases[] = {
      {"second of 1000 and 3000, half done", {1000, 3000}, 1, 500, 625},
      {"second of 1 and 3: 3 x 500 / 1000 truncates to 1", {1, 3}, 1, 500, 500},
      {"first of 1000 and 3000, half done", {1000, 3000}, 0, 500, 125},
      {"one area, done", {1000}, 0, 1000, 1000},
      {"no areas: the position itself", {}, 0, 300, 300},
      {"no weight at all: the position itself", {0, 0}, 1, 400, 400},
      {"a position beyond the end counts as done", {1000}, 0, 1500, 1000},
      {"a negative position counts as nothing", {1000, 1000}, 1, -5, 500},
      // Stacks of a few hundred megabytes weighted by 100: no overflow.
      {"large weights", {100'000'000'000, 300'000'000'000}, 1, 999, 999},
  };
  // First case: 1000 + 3000 x 500 / 1000 = 2500 of 4000, and 2500 x 1000 / 4000 = 625. Large
  // weights: 100e9 + 300e9 x 999 / 1000 = 399.7e9, and times 1000 over 400e9 this truncates to
  // 999, with products near 4e14 still well inside int64.
  for (const auto& c : cases) {
    TProgressAreas areas = AreasOf(c.Weights);
    areas.SetCurrent(c.Area);
    areas.SetPosition(c.Position);
    EXPECT_EQ(areas.BarPosition(), c.Bar) << c.Case;
  }
}

TEST(ProgressAreas, ChoosingTheCurrentArea) {
  const struct {
    const char* Case;
    int Index;
    bool Taken;
    int Current;
    int Position;
  } cases[] = {
      {"the current one: ignored", 1, false, 1, 700},
      {"negative: ignored", -1, false, 1, 700},
      {"beyond the count: ignored", 4, false, 1, 700},
      {"another one starts at 0", 2, true, 2, 0},
      {"an earlier one starts at 0 too", 0, true, 0, 0},
      {"the count: the last one, done", 3, true, 2, 1000},
  };
  // Each case starts from area 1 of three at position 700. A refused index leaves both unchanged,
  // a taken one resets the position to 0, and the count itself stands for the last area, finished.
  for (const auto& c : cases) {
    TProgressAreas areas = AreasOf({10, 20, 30});
    ASSERT_TRUE(areas.SetCurrent(1));
    areas.SetPosition(700);
    EXPECT_EQ(areas.SetCurrent(c.Index), c.Taken) << c.Case;
    EXPECT_EQ(areas.Current(), c.Current) << c.Case;
    EXPECT_EQ(areas.Position(), c.Position) << c.Case;
  }
  // Stepping past the end keeps the bar full.
  TProgressAreas areas = AreasOf({10, 20});
  // Asks for 1, then 2 (the count, so the last area, done), then 2 again, so the bar stays at
  // 1000.
  for (int step = 1; step <= 3; ++step) areas.SetCurrent(areas.Current() + 1);
  EXPECT_EQ(areas.BarPosition(), 1000);
}

TEST(ProgressAreas, TextsRepeatTheirPredecessorAndCountFromTheCurrentArea) {
  TProgressAreas areas;
  EXPECT_EQ(areas.CurrentText(), u"");
  // Here only the first area added after construction or Clear reports true; an empty text takes
  // the text of the area before it.
  EXPECT_TRUE(areas.Add(5, u"Reading the threads"));
  EXPECT_FALSE(areas.Add(5, u""));
  EXPECT_FALSE(areas.Add(5, u"Writing the report"));
  EXPECT_EQ(areas.TextsFromCurrent(),
            (std::vector<std::u16string>{u"Reading the threads", u"Reading the threads", u"Writing the report"}));
  areas.SetCurrent(2);
  EXPECT_EQ(areas.CurrentText(), u"Writing the report");
  EXPECT_EQ(areas.TextsFromCurrent(), std::vector<std::u16string>{u"Writing the report"});

  areas.Clear();
  EXPECT_EQ(areas.Count(), 0);
  EXPECT_EQ(areas.Current(), 0);
  EXPECT_TRUE(areas.Add(1, u""));
  EXPECT_EQ(areas.CurrentText(), u"") << "nothing to repeat";
}

}  // namespace
}  // namespace palvetta
