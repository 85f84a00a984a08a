#include "crash/stack/frame_keeper.h"

#include <algorithm>

namespace palvetta {

// Below three candidates there is no room for both ends and a gap: the buffer keeps the
// innermost frames only.
TFrameKeeper::TFrameKeeper(std::span<TStackCandidate> out) noexcept
    : FOut(out), FInner(out.size() < 3 ? out.size() : out.size() / 2) {}

void TFrameKeeper::Add(const TStackCandidate& frame) noexcept {
  const size_t index = FAdded++;
  if (index < FOut.size()) {
    FOut[index] = frame;
    return;
  }
  if (FInner == FOut.size()) return;
  // The outer frames go round in the slots behind the gap's, the oldest overwritten.
  const size_t ring = FOut.size() - FInner - 1;
  FOut[FInner + 1 + (index - FInner - 1) % ring] = frame;
}

size_t TFrameKeeper::Finish() noexcept {
  if (FAdded <= FOut.size() || FInner == FOut.size()) return std::min(FAdded, FOut.size());
  const size_t ring = FOut.size() - FInner - 1;
  const auto ringBegin = FOut.begin() + static_cast<std::ptrdiff_t>(FInner + 1);
  const size_t oldest = (FAdded - FInner - 1) % ring;
  std::rotate(ringBegin, ringBegin + static_cast<std::ptrdiff_t>(oldest), FOut.end());
  TStackCandidate gap;
  gap.Valid = false;
  gap.LeftOut = FAdded - (FOut.size() - 1);
  FOut[FInner] = gap;
  return FOut.size();
}

}  // namespace palvetta
