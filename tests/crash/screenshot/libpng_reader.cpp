/*
 * Decodes an in-memory PNG with libpng into a TDecodedPng. DecodePng creates the read structures
 * with RecordError as the error handler and the result as its error pointer. ReadWith sets the
 * jump point, then feeds bytes from a TSource cursor through ReadBytes. It reads the header, the
 * palette and each row, unpacked to one byte per index. A libpng error stores its message and
 * jumps back, making ReadWith return false; DecodePng frees the structures on both paths.
 */
#include "libpng_reader.h"

#include <png.h>

#include <cstring>

namespace palvetta::testing {

namespace {

struct TSource {
  std::string_view Bytes;
  size_t Offset = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<TSource*>(png_get_io_ptr(png));
  // Comparing the bytes left, not Offset + length, keeps the sum from wrapping; a short input
  // raises a libpng error that ends in RecordError.
  if (source->Bytes.size() - source->Offset < length) png_error(png, "the file ends early");
  std::memcpy(out, source->Bytes.data() + source->Offset, length);
  source->Offset += length;
}

void RecordError(png_structp png, png_const_charp message) {
  static_cast<TDecodedPng*>(png_get_error_ptr(png))->Error = message;
  // Does not return: control resumes at the setjmp in ReadWith.
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Only plain C locals live across setjmp here: libpng's errors jump back past nothing
// that needs destroying.
bool ReadWith(png_structp png, png_infop info, TSource& source, TDecodedPng& decoded) {
  // Non-zero only when RecordError has jumped back here.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, ReadBytes);
  png_read_info(png, info);
  decoded.Width = static_cast<int>(png_get_image_width(png, info));
  decoded.Height = static_cast<int>(png_get_image_height(png, info));
  decoded.BitDepth = png_get_bit_depth(png, info);
  decoded.ColorType = png_get_color_type(png, info);
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count) & PNG_INFO_PLTE) {
    for (int i = 0; i < count; ++i) decoded.Palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
  }
  png_set_packing(png);  // one byte per index, also at 4 bits
  png_read_update_info(png, info);
  // After packing, each row of a palette image is Width bytes, so a 3 × 2 image needs 6 indexes.
  decoded.Indexes.resize(static_cast<size_t>(decoded.Width) * decoded.Height);
  for (int y = 0; y < decoded.Height; ++y) png_read_row(png, &decoded.Indexes[static_cast<size_t>(y) * decoded.Width], nullptr);
  png_read_end(png, info);
  return true;
}

}  // namespace

bool DecodePng(std::string_view bytes, TDecodedPng& decoded) {
  decoded = {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoded, RecordError, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  TSource source{bytes};
  const bool read = info && ReadWith(png, info, source, decoded);
  // info is null if its creation failed, and then only png is freed.
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return read && decoded.Error.empty();
}

}  // namespace palvetta::testing
