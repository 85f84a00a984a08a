/*
 * Checks TScrollBarGeometry, which lays out a scroll bar of a given length and thickness as two
 * arrows, a track and a thumb, and maps between positions and pixels. Bar sets the size before the
 * range. The cases check the thumb's place and length, clamping of out-of-range positions,
 * disabling when the page holds the whole range, the part under each offset, the position a
 * dragged thumb stands for, and how far from the bar a drag is still held.
 */
#include "gui/scroll_bar_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace palvetta {
namespace {

using enum TScrollBarPart;

// The third SetSize argument is 8, and the cases never expect a thumb shorter than 8 pixels when
// there is room for one.
TScrollBarGeometry Bar(int length, int max, int page, int position, int thickness = 16) {
  TScrollBarGeometry bar;
  bar.SetSize(length, thickness, 8);
  // max is inclusive: with max 99 and page 10 there are 100 positions, and the last one a page can
  // start at is 99 - 10 + 1 = 90.
  bar.SetRange(max, page, position);
  return bar;
}

TEST(ScrollBarGeometryTest, TheThumbStandsForThePageAndThePositionWithinTheTrack) {
  const struct {
    const char* name;
    int length, max, page, position;
    bool enabled;
    int keptPosition;
    TScrollBarSpan thumb;
  } cases[] = {
      // A 200-pixel bar: 16-pixel arrows, a track of 168 from 16.
      {"at the start", 200, 99, 10, 0, true, 0, {16, 16}},
      {"halfway", 200, 99, 10, 45, true, 45, {92, 16}},
      {"at the end", 200, 99, 10, 90, true, 90, {168, 16}},
      {"past the end: the last position", 200, 99, 10, 500, true, 90, {168, 16}},
      {"before the start", 200, 99, 10, -3, true, 0, {16, 16}},
      {"a long range: the least thumb, positions past 16 bits", 200, 99999, 10, 50000, true, 50000, {96, 8}},
      {"a range of pixels: the sums pass 31 bits", 200, 30000000, 400, 29999601, true, 29999601, {176, 8}},
      {"one position to spare", 200, 10, 10, 1, true, 1, {32, 152}},
      {"the page holds all: disabled", 200, 9, 10, 4, false, 0, {16, 0}},
      {"an empty range: disabled", 200, 0, 1, 0, false, 0, {16, 0}},
      {"a track shorter than the least thumb", 38, 99, 10, 0, true, 0, {16, 0}},
      {"a bar shorter than its arrows: halved arrows", 20, 99, 10, 0, true, 0, {10, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TScrollBarGeometry bar = Bar(c.length, c.max, c.page, c.position);
    EXPECT_EQ(bar.Enabled(), c.enabled);
    EXPECT_EQ(bar.Position(), c.keptPosition);
    EXPECT_EQ(bar.Thumb(), c.thumb);
    EXPECT_GE(bar.Thumb().Start, bar.Track().Start);
    EXPECT_LE(bar.Thumb().End(), bar.Track().End());
  }
}

TEST(ScrollBarGeometryTest, EachOffsetIsOnOnePartAndADisabledBarHasNone) {
  // The track runs from 16 to 184, and the arrows take 0-15 and 184-199.
  const TScrollBarGeometry bar = Bar(200, 99, 10, 45);  // thumb from 92 to 108
  const std::vector<std::pair<int, TScrollBarPart>> parts = {
      {-1, sbpNone},           {0, sbpArrowBack},       {15, sbpArrowBack},     {16, sbpTrackBack},
      {91, sbpTrackBack},      {92, sbpThumb},          {107, sbpThumb},        {108, sbpTrackForward},
      {183, sbpTrackForward},  {184, sbpArrowForward},  {199, sbpArrowForward}, {200, sbpNone},
  };
  for (const auto& [offset, part] : parts) EXPECT_EQ(bar.PartAt(offset), part) << offset;

  const TScrollBarGeometry disabled = Bar(200, 9, 10, 0);
  for (int offset : {0, 50, 199}) EXPECT_EQ(disabled.PartAt(offset), sbpNone) << offset;

  // No room for a thumb: the track's halves page each way.
  const TScrollBarGeometry thumbless = Bar(38, 99, 10, 0);  // track from 16 to 22
  EXPECT_EQ(thumbless.PartAt(17), sbpTrackBack);
  EXPECT_EQ(thumbless.PartAt(20), sbpTrackForward);
}

TEST(ScrollBarGeometryTest, ADraggedThumbGivesThePositionItStandsForWithinTheRange) {
  const struct {
    const char* name;
    int max, page, thumbStart, expected;
  } cases[] = {
      {"at the track's start", 99, 10, 16, 0},
      {"at the track's end", 99, 10, 168, 90},
      {"past the end", 99, 10, 1000, 90},
      {"before the start", 99, 10, -50, 0},
      {"halfway", 99, 10, 92, 45},
      {"a pixel stands for many positions", 99999, 10, 96, 49995},
      {"a range of pixels past 31 bits in the sums", 30000000, 400, 176, 29999601},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bar(200, c.max, c.page, 0).PositionForThumbAt(c.thumbStart), c.expected);
  }
  // Nothing to drag: the position stays.
  EXPECT_EQ(Bar(38, 99, 10, 7).PositionForThumbAt(30), 7);
}

TEST(ScrollBarGeometryTest, ADragHoldsWithinReachOfTheBarAndLetsGoFarToItsSide) {
  // Offsets along run from the bar's start, and offsets across from its near edge. A drag is kept
  // for across from -128 up to 143 (16 + 128 excluded), and for along from -32 up to 231 (200 + 32
  // excluded).
  const TScrollBarGeometry bar = Bar(200, 99, 10, 0);  // 16 thick: 128 to each side, 32 past each end
  const struct {
    int along, across;
    bool kept;
  } cases[] = {
      {100, 8, true},   {100, 143, true}, {100, 144, false}, {100, -128, true}, {100, -129, false},
      {-32, 8, true},   {-33, 8, false},  {231, 8, true},    {232, 8, false},
  };
  for (const auto& c : cases) EXPECT_EQ(bar.KeepsDrag(c.along, c.across), c.kept) << c.along << ", " << c.across;
}

}  // namespace
}  // namespace palvetta
