/*
 * Integer colour arithmetic for the box's buttons: clamped channels, a stepped shade, linear
 * blends, alpha compositing and the caption's x.
 */
#include "crash/dialog/button_colours.h"

#include <algorithm>

namespace palvetta {
namespace {

uint8_t Clamped(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

TRgb StepColour(TRgb colour, int step) {
  // For example (250, 250, 10) with step 10 has two overflowing channels, so all three go down to
  // (240, 240, 0).
  const int overflowing = (colour.R + step > 255) + (colour.G + step > 255) + (colour.B + step > 255);
  const int by = overflowing >= 2 ? -step : step;
  return {Clamped(colour.R + by), Clamped(colour.G + by), Clamped(colour.B + by)};
}

TRgb BlendColour(TRgb from, TRgb to, int numerator, int denominator) {
  auto channel = [&](uint8_t a, uint8_t b) { return Clamped(a + (b - a) * numerator / denominator); };
  return {channel(from.R, to.R), channel(from.G, to.G), channel(from.B, to.B)};
}

uint8_t BlendAlpha(uint8_t background, uint8_t pixel, uint8_t alpha) {
  // The weight runs 1..256, so alpha 255 gives the pixel itself exactly.
  const int weight = alpha + 1;
  return static_cast<uint8_t>((background * (256 - weight) + pixel * weight) / 256);
}

int CaptionLeft(int buttonWidth, int captionWidth) { return 27 + (buttonWidth - captionWidth - 35) / 2; }

}  // namespace palvetta
