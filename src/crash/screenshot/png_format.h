#pragma once
// The forms a screenshot takes as a PNG file: 256 colours, 16 greys, or 256 colours that
// give way to 16 greys when the file would pass a size.

#include <cstddef>

namespace palvetta {

enum class TPngFormat { pf256Colors, pf16Grays, pf50kb, pf100kb, pf200kb, pf300kb };

// The format the setting ScrShotDepth selects: 4 gives 16 greys, 51200, 102400, 204800
// and 307200 the size limits of that many bytes, any other value 256 colours.
TPngFormat PngFormatOfDepth(int depth) noexcept;

// The size a colour PNG may have before the grey one is tried; 0 for no limit.
size_t PngSizeLimit(TPngFormat format) noexcept;

}  // namespace palvetta
