#pragma once
// The colour rules of the exception box's own buttons: the stepped background, blends
// for the focus animation and the countdown line, and the alpha blending of a button's
// image.

#include <cstdint>

namespace palvetta {

struct TRgb {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  bool operator==(const TRgb&) const = default;
};

// Lightened by step in each channel (at most 255); a colour that would overflow in two or
// more channels is darkened by step instead (at least 0), so the step always shows.
TRgb StepColour(TRgb colour, int step);

// The colour part of the way from `from` to `to`: numerator / denominator of it.
TRgb BlendColour(TRgb from, TRgb to, int numerator, int denominator);

// A channel of an image pixel with alpha a over the background.
uint8_t BlendAlpha(uint8_t background, uint8_t pixel, uint8_t alpha);

// Where a caption of captionWidth starts on a button of buttonWidth: centred in the room
// right of the image.
int CaptionLeft(int buttonWidth, int captionWidth);

}  // namespace palvetta
