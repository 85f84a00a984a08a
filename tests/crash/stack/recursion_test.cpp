#include "crash/stack/recursion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palvetta {
namespace {

constexpr uint64_t kGapFrames = 100;

// Frames as letters, outermost first; '-' stands for an already invalid candidate, '|' for
// the gap of a capture too deep for its buffer, kGapFrames frames left out.
std::vector<TStackCandidate> Frames(const std::string& letters) {
  std::vector<TStackCandidate> frames;
  for (const char letter : letters) {
    TStackCandidate candidate;
    candidate.AfterInstr = static_cast<uint64_t>(letter);
    candidate.Valid = letter != '-' && letter != '|';
    if (letter == '|') candidate.LeftOut = kGapFrames;
    frames.push_back(candidate);
  }
  return frames;
}

std::string Remaining(const std::vector<TStackCandidate>& frames) {
  std::string letters;
  for (const TStackCandidate& candidate : frames)
    if (candidate.Valid) letters += static_cast<char>(candidate.AfterInstr);
  return letters;
}

TEST(Recursion, RepeatedBlocksAreShownOnce) {
  const struct {
    const char* Frames;
    const char* Expected;
  } rows[] = {
      {"mfffff", "mf"},               // direct recursion
      {"mfgfgfgfg", "mfg"},           // a block of two, four times
      {"mabcabcabcx", "mabcx"},       // a block of three with a different innermost frame
      {"mfgh", "mfgh"},               // no repetition
      {"mfgmh", "mfgmh"},             // the same address again, but no repeated block
      {"mfg-fg", "mfg"},              // invalid candidates do not interrupt a block
      {"mfgfhfg", "mfgfhfg"},         // blocks that differ stay
      {"", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Frames);
    std::vector<TStackCandidate> frames = Frames(row.Frames);
    RemoveRecursionEchoes(frames);
    EXPECT_EQ(Remaining(frames), row.Expected);
  }
}

TEST(Recursion, TheGapOfACaptureTooDeepForItsBufferCountsTheEchoesToo) {
  const struct {
    const char* Frames;
    const char* Expected;
    uint64_t LeftOut;
  } rows[] = {
      {"mff|fff", "mf", kGapFrames + 4},        // the repeats on both sides of the gap
      {"mfgfg|fgfg", "mfg", kGapFrames + 6},    // a block of two
      {"mfg|hf", "mfghf", kGapFrames},          // nothing repeated
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Frames);
    std::vector<TStackCandidate> frames = Frames(row.Frames);
    RemoveRecursionEchoes(frames);
    EXPECT_EQ(Remaining(frames), row.Expected);
    const std::string letters = row.Frames;
    EXPECT_EQ(frames[letters.find('|')].LeftOut, row.LeftOut);
  }
}

TEST(Recursion, AnEchoLosesItsAnchorMark) {
  std::vector<TStackCandidate> frames = Frames("mff");
  frames[2].Anchor = true;
  EXPECT_EQ(RemoveRecursionEchoes(frames), 1u);
  EXPECT_FALSE(frames[2].Valid);
  EXPECT_FALSE(frames[2].Anchor);
}

}  // namespace
}  // namespace palvetta
