// A 1920 × 1080 screenshot to PNG bytes, every loop from the same pixels and doing the
// same work: our quantiser and the mapping to its palette, then the PNG bytes, ours
// through our deflate at level 2 beside libpng at level 2 and at its default level 6.
// Two images: a screen of fewer than 256 colours and a photograph of tens of thousands.
// bytes_per_second is the rate of the image's 32-bit pixels; "png_bytes" gives the file's
// size.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <string>

#include "crash/screenshot/color_quantizer.h"
#include "crash/screenshot/screenshot_png.h"
#include "libpng_reader.h"
#include "sample_images.h"
#include "support/bench_main.h"

namespace {

using namespace palvetta;
using testing::TTestImage;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const TTestImage& Screen() {
  static const TTestImage image = testing::ScreenLikeImage(kWidth, kHeight);
  return image;
}

const TTestImage& Photo() {
  static const TTestImage image = testing::PhotoLikeImage(kWidth, kHeight);
  return image;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

std::string OurBytes(TTestImage& image) { return ScreenshotPngBytes(image.View(), TPngFormat::pf256Colors); }

// libpng's PNG of the image reduced by our quantiser, at the given zlib level, every other
// setting at its default.
std::string LibpngBytes(TTestImage& image, int level) {
  const TColorPalette palette = QuantizeColors(image.View());
  const std::string rows = ColorIndexRows(image.View(), palette);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_compression_level(png, level);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color entries[256];
  for (int i = 0; i < 256; ++i) entries[i] = {palette.Rgb[i * 3], palette.Rgb[i * 3 + 1], palette.Rgb[i * 3 + 2]};
  png_set_PLTE(png, info, entries, 256);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) {
    // Past the row's filter byte: libpng chooses and writes its own.
    png_write_row(png, reinterpret_cast<png_const_bytep>(rows.data()) + static_cast<size_t>(y) * (kWidth + 1) + 1);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

template <class Encode>
void ToPng(benchmark::State& state, const TTestImage& sample, Encode encode) {
  TTestImage image = sample;
  std::string png;
  for (auto _ : state) {
    png = encode(image);
    benchmark::DoNotOptimize(png.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
  state.counters["png_bytes"] = static_cast<double>(png.size());
}

void Register() {
  struct TEncoder {
    const char* Name;
    std::string (*Encode)(TTestImage&);
  };
  static constexpr TEncoder kEncoders[] = {
      {"ours", OurBytes},
      {"libpng_level2", [](TTestImage& image) { return LibpngBytes(image, 2); }},
      {"libpng_level6", [](TTestImage& image) { return LibpngBytes(image, 6); }},
  };
  struct TImage {
    const char* Group;
    const TTestImage& (*Sample)();
  };
  static constexpr TImage kImages[] = {{"png_screen_1920x1080", Screen}, {"png_photo_1920x1080", Photo}};
  for (const TImage& image : kImages) {
    for (const TEncoder& encoder : kEncoders) {
      benchmark::RegisterBenchmark((std::string(image.Group) + "/" + encoder.Name).c_str(),
                                   [sample = image.Sample, encode = encoder.Encode](benchmark::State& state) {
                                     ToPng(state, sample(), encode);
                                   })
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  // The same image comes out of both files, or the comparison means nothing.
  for (const TTestImage* sample : {&Screen(), &Photo()}) {
    TTestImage image = *sample;
    testing::TDecodedPng ours, theirs;
    if (!testing::DecodePng(OurBytes(image), ours) || !testing::DecodePng(LibpngBytes(image, 2), theirs) ||
        ours.Indexes != theirs.Indexes || ours.Palette != theirs.Palette)
      std::fprintf(stderr, "warning: the two PNGs differ in their image\n");
  }
  return palvetta::testing::RunBenchmarks(argc, argv);
}
