#pragma once
// A capture of a stack deeper than its buffer (a stack overflow, a runaway recursion)
// keeps both ends: the innermost frames, where it failed, and the outermost ones, which
// started it (the thread's start, its caller), with one gap candidate between them that
// tells how many frames were left out. Fixed buffer only: it runs on a faulting thread
// too.

#include <cstddef>
#include <span>

#include "crash/stack/stack_scan.h"

namespace palvetta {

class TFrameKeeper {
 public:
  explicit TFrameKeeper(std::span<TStackCandidate> out) noexcept;

  // Frames arrive innermost first.
  void Add(const TStackCandidate& frame) noexcept;
  // Lays the kept frames out innermost first: the inner half, the gap when frames were
  // left out, then the outer frames; returns how many candidates that is.
  size_t Finish() noexcept;

 private:
  std::span<TStackCandidate> FOut;
  size_t FInner;  // the innermost frames always kept
  size_t FAdded = 0;
};

}  // namespace palvetta
