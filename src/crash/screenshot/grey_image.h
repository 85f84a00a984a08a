#pragma once
// The 16-grey form of a screenshot: far smaller than 256 colours, and still readable.

#include <array>
#include <cstdint>
#include <string>

#include "crash/screenshot/pixel_view.h"

namespace palvetta {

inline constexpr std::array<uint8_t, 16> kGreyLevels = {0,   28,  52,  73,  92,  109, 125, 140,
                                                        155, 170, 185, 199, 213, 227, 241, 255};

// Turns every pixel grey in place: (77 red + 151 green + 28 blue) / 256 in all three
// channels.
void MakeGrey(const TPixelView& image) noexcept;

// The index of the grey level nearest to the value (the lower one wins a tie).
int NearestGreyLevel(uint8_t grey) noexcept;

// The image data of a 4-bit palette PNG of a grey image: per row from the top a filter
// byte 0, then the levels' indexes two per byte, the first pixel in the high half and a
// last odd pixel's low half 0. Raises std::bad_alloc.
std::string GreyIndexRows(const TPixelView& image);

// The palette of the grey levels: red, green, blue per level.
std::string GreyPalette();

}  // namespace palvetta
