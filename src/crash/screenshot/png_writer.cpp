#include "crash/screenshot/png_writer.h"

#include <cstdint>
#include <new>

#include "codec/checksums.h"
#include "crash/screenshot/byte_writer.h"

namespace palvetta {

namespace {

using namespace image_bytes;

constexpr char kSignature[] = "\x89PNG\r\n\x1A\n";
constexpr uint8_t kPaletteColorType = 3;
// The zlib stream's header: deflate with a 32 KiB window, the fastest level, and the
// check bits that make the pair a multiple of 31.
constexpr char kZlibHeader[] = "\x78\x01";

void PutChunk(std::string& out, const char* type, std::string_view data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  const size_t typeStart = out.size();
  out.append(type, 4);
  out.append(data);
  const uint32_t crc = Crc32Update(0xFFFFFFFFu, out.data() + typeStart, 4 + data.size());
  PutBig32(out, ~crc);
}

// The zlib stream of the image data, empty when the compressor fails.
std::string ZlibStream(std::string_view data, TDeflateFunction deflate) {
  // A tenth more than the data: stored blocks, deflate's worst case, need far less.
  const size_t room = data.size() + data.size() / 10 + 12;
  std::string stream(2 + room + 4, '\0');
  const uint64_t packed = deflate(data.data(), stream.data() + 2, data.size(), room);
  if (packed == 0 || packed > room) return {};
  stream.replace(0, 2, kZlibHeader, 2);
  stream.resize(2 + packed);
  PutBig32(stream, Adler32Update(1, data.data(), data.size()));
  return stream;
}

}  // namespace

std::string PalettePngBytes(const TPngPaletteImage& image, TDeflateFunction deflate) noexcept {
  if (image.Width <= 0 || image.Height <= 0 || image.Palette.empty()) return {};
  try {
    const std::string stream = ZlibStream(image.Rows, deflate);
    if (stream.empty()) return {};
    std::string header;
    PutBig32(header, static_cast<uint32_t>(image.Width));
    PutBig32(header, static_cast<uint32_t>(image.Height));
    header += static_cast<char>(image.BitDepth);
    header += static_cast<char>(kPaletteColorType);
    header.append(3, '\0');  // deflate, adaptive filtering (here always "none"), no interlace
    std::string png;
    png.reserve(8 + 3 * 12 + header.size() + image.Palette.size() + stream.size() + 12);
    png.append(kSignature, 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "PLTE", image.Palette);
    PutChunk(png, "IDAT", stream);
    PutChunk(png, "IEND", {});
    return png;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

}  // namespace palvetta
