#pragma once
// Scaling a screenshot into a box, as the screenshot page and the printout show it:
// resampled with the Mitchell-Netravali filter (B = C = 1/3), first along the rows, then
// along the columns, in 16.16 fixed point.

#include "crash/screenshot/pixel_view.h"

namespace palvetta {

struct TImageSize {
  int Width = 0;
  int Height = 0;

  bool operator==(const TImageSize&) const = default;
};

// The box, less on the side that would distort the image: the image's aspect is kept in
// integer arithmetic. 0 × 0 when the image or the box is empty.
TImageSize ZoomedSize(TImageSize image, TImageSize box) noexcept;

// The filter's weight at the distance x: 7/6·|x|³ − 2x² + 8/9 below 1,
// −7/18·|x|³ + 2x² − 10/3·|x| + 16/9 below 2, else 0.
double MitchellWeight(double x) noexcept;

// Fills the target from the source, both not empty. When shrinking, the filter widens by
// source / target and its weights shrink by target / source. Source positions beyond an
// edge are mirrored back into the image. The unused fourth byte of each pixel is set to 0.
// Raises std::bad_alloc.
void ResampleMitchell(const TPixelView& source, const TPixelView& target);

}  // namespace palvetta
