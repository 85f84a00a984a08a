/*
 * Maps the ScrShotDepth setting to a PNG format, and each size-limited format back to its byte
 * limit. The depth that selects a limit equals that limit, so 51200 gives pf50kb, whose limit is
 * 51200.
 */
#include "crash/screenshot/png_format.h"

namespace palvetta {

TPngFormat PngFormatOfDepth(int depth) noexcept {
  switch (depth) {
    case 4: return TPngFormat::pf16Grays;
    case 51200: return TPngFormat::pf50kb;
    case 102400: return TPngFormat::pf100kb;
    case 204800: return TPngFormat::pf200kb;
    case 307200: return TPngFormat::pf300kb;
    default: return TPngFormat::pf256Colors;
  }
}

size_t PngSizeLimit(TPngFormat format) noexcept {
  switch (format) {
    case TPngFormat::pf50kb: return 51200;
    case TPngFormat::pf100kb: return 102400;
    case TPngFormat::pf200kb: return 204800;
    case TPngFormat::pf300kb: return 307200;
    default: return 0;
  }
}

}  // namespace palvetta
