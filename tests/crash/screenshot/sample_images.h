#pragma once
// Images for the screenshot tests and the benchmark, in the DIB section's layout.

#include <array>
#include <cstdint>
#include <vector>

#include "crash/screenshot/pixel_view.h"

namespace palvetta::testing {

using TRgb = std::array<uint8_t, 3>;  // red, green, blue

class TTestImage {
 public:
  TTestImage(int width, int height, TRgb fill = {0, 0, 0});

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TPixelView View() { return {FBits.data(), FWidth, FHeight}; }
  void Set(int x, int y, TRgb color);
  TRgb At(int x, int y) const;
  bool operator==(const TTestImage&) const = default;

 private:
  int FWidth;
  int FHeight;
  std::vector<uint8_t> FBits;
};

// count colours (at most 32768), each in a 5-bit cell of its own, anywhere inside it.
std::vector<TRgb> ColorsInDistinctCells(int count, unsigned seed);

// The colours placed in blocks, row by row, so that each appears.
TTestImage ImageOfColors(int width, int height, const std::vector<TRgb>& colors);

// A desktop as a screenshot shows one, in fewer than 256 colours: a background, windows
// with title bars, frames and lists, and rows of anti-aliased glyph-like marks.
TTestImage ScreenLikeImage(int width, int height);

// A photograph as a screenshot may show one: smooth gradients in every channel with
// noise, tens of thousands of colours.
TTestImage PhotoLikeImage(int width, int height);

}  // namespace palvetta::testing
