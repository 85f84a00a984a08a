#include "crash/stack/frame_keeper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palvetta {
namespace {

// Frames 1..count arrive innermost first into a buffer of the size; the kept candidates,
// outermost first as the analysis takes them, as text: the frames' numbers, "[n]" for a
// gap of n frames left out.
std::string Kept(size_t count, size_t size) {
  std::vector<TStackCandidate> out(size);
  TFrameKeeper keeper(out);
  for (uint64_t frame = 1; frame <= count; ++frame) {
    TStackCandidate candidate;
    candidate.AfterInstr = frame;
    keeper.Add(candidate);
  }
  const size_t kept = keeper.Finish();
  std::string text;
  for (size_t i = kept; i-- > 0;) {
    const TStackCandidate& candidate = out[i];
    if (!text.empty()) text += " ";
    text += candidate.LeftOut ? "[" + std::to_string(candidate.LeftOut) + "]" : std::to_string(candidate.AfterInstr);
    EXPECT_EQ(candidate.Valid, candidate.LeftOut == 0);
  }
  return text;
}

TEST(FrameKeeper, AStackDeeperThanTheBufferKeepsBothEndsAndCountsTheGap) {
  const struct {
    size_t Count;
    size_t Size;
    const char* Kept;  // outermost first
  } rows[] = {
      {3, 6, "3 2 1"},                 // fits
      {6, 6, "6 5 4 3 2 1"},           // fits exactly
      {7, 6, "7 6 [2] 3 2 1"},         // one more: the inner half stays, the outer end too
      {20, 6, "20 19 [15] 3 2 1"},     // the outer frames went round
      {21, 7, "21 20 19 [15] 3 2 1"},  // an odd size: the gap takes the odd slot
      {9, 3, "9 [7] 1"},
      {5, 2, "2 1"},                   // no room for both ends: the innermost only
      {0, 4, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.Count) + " frames into " + std::to_string(row.Size));
    EXPECT_EQ(Kept(row.Count, row.Size), row.Kept);
  }
}

}  // namespace
}  // namespace palvetta
