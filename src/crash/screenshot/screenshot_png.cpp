/*
 * Builds the screenshot's PNG. It tries the 256-colour palette form first, then the 16-grey form
 * when that is asked for, when the colour file fails, or when the colour file passes the limit.
 * The grey path changes the pixels in place, so it runs only after the colour path has read them.
 */
#include "crash/screenshot/screenshot_png.h"

#include <new>

#include "crash/screenshot/color_quantizer.h"
#include "crash/screenshot/grey_image.h"
#include "crash/screenshot/png_writer.h"

namespace palvetta {

namespace {

std::string ColorPng(const TPixelView& image, TDeflateFunction deflate) {
  try {
    const TColorPalette palette = QuantizeColors(image);
    const std::string rows = ColorIndexRows(image, palette);
    // The view spans all 256 entries, unused ones zero, so PLTE always holds 768 bytes whatever
    // Count is.
    const std::string_view entries(reinterpret_cast<const char*>(palette.Rgb.data()), palette.Rgb.size());
    return PalettePngBytes({image.Width, image.Height, 8, entries, rows}, deflate);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

std::string GreyPng(const TPixelView& image, TDeflateFunction deflate) {
  MakeGrey(image);
  try {
    const std::string rows = GreyIndexRows(image);
    return PalettePngBytes({image.Width, image.Height, 4, GreyPalette(), rows}, deflate);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace

std::string ScreenshotPngBytes(const TPixelView& image, TPngFormat format, TDeflateFunction deflate) noexcept {
  if (image.Empty()) return {};
  std::string png;
  if (format != TPngFormat::pf16Grays) png = ColorPng(image, deflate);
  const size_t limit = PngSizeLimit(format);
  if (png.empty() || format == TPngFormat::pf16Grays || (limit != 0 && png.size() > limit)) {
    std::string grey = GreyPng(image, deflate);
    // A grey file no smaller than an oversized colour file is dropped, and the colour file is
    // returned anyway.
    if (!grey.empty() && (png.empty() || grey.size() < png.size())) png.swap(grey);
  }
  return png;
}

}  // namespace palvetta
