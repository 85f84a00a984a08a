#include "crash/screenshot/bmp_bytes.h"

#include <cstdint>
#include <new>

#include "crash/screenshot/byte_writer.h"

namespace palvetta {

using namespace image_bytes;

std::string BmpFileBytes(const TPixelView& image) noexcept {
  if (image.Empty() || image.ByteSize() > UINT32_MAX - kBmpHeadersSize) return {};
  const auto imageSize = static_cast<uint32_t>(image.ByteSize());
  try {
    std::string bytes;
    bytes.reserve(kBmpHeadersSize + imageSize);
    bytes += "BM";
    PutLittle32(bytes, imageSize + kBmpHeadersSize);
    PutLittle32(bytes, 0);  // two reserved 16-bit fields
    PutLittle32(bytes, kBmpHeadersSize);
    // BITMAPINFOHEADER: a positive height means rows bottom-up.
    PutLittle32(bytes, 40);
    PutLittle32(bytes, static_cast<uint32_t>(image.Width));
    PutLittle32(bytes, static_cast<uint32_t>(image.Height));
    PutLittle16(bytes, 1);   // planes
    PutLittle16(bytes, 32);  // bits per pixel
    PutLittle32(bytes, 0);   // no compression
    PutLittle32(bytes, imageSize);
    PutLittle32(bytes, 0);  // horizontal and vertical resolution: not given
    PutLittle32(bytes, 0);
    PutLittle32(bytes, 0);  // colours used and important: all of them
    PutLittle32(bytes, 0);
    bytes.append(reinterpret_cast<const char*>(image.Bits), imageSize);
    return bytes;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace palvetta
