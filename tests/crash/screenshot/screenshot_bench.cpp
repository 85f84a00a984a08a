// A 1920 × 1080 screenshot to PNG bytes: ours (the quantiser, the mapping to the palette
// and the PNG through our deflate) beside libpng writing the same palette image (our
// palette and indexes, made before its timed loop) at its default level. Two images: a
// screen of fewer than 256 colours and a photograph of tens of thousands.
// bytes_per_second is the rate of the image's 32-bit pixels; "png_bytes" gives the file's
// size and "size_vs_libpng" ours against libpng's.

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

struct TSample {
  TTestImage Image;
  TColorPalette Palette;
  std::string Rows;  // filter byte and indexes per row, as our PNG holds them
};

TSample Prepared(TTestImage image) {
  TSample sample{std::move(image), {}, {}};
  sample.Palette = QuantizeColors(sample.Image.View());
  sample.Rows = ColorIndexRows(sample.Image.View(), sample.Palette);
  return sample;
}

const TSample& Screen() {
  static const TSample sample = Prepared(testing::ScreenLikeImage(kWidth, kHeight));
  return sample;
}

const TSample& Photo() {
  static const TSample sample = Prepared(testing::PhotoLikeImage(kWidth, kHeight));
  return sample;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// libpng's PNG of the sample's palette image, every setting at its default.
std::string LibpngBytes(const TSample& sample) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = {sample.Palette.Rgb[i * 3], sample.Palette.Rgb[i * 3 + 1], sample.Palette.Rgb[i * 3 + 2]};
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) {
    // Past the row's filter byte: libpng chooses and writes its own.
    png_write_row(png, reinterpret_cast<png_const_bytep>(sample.Rows.data()) + static_cast<size_t>(y) * (kWidth + 1) + 1);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

template <class Encode>
void ToPng(benchmark::State& state, const TSample& sample, Encode encode) {
  const std::string reference = LibpngBytes(sample);
  TTestImage image = sample.Image;
  std::string png;
  for (auto _ : state) {
    png = encode(sample, image);
    benchmark::DoNotOptimize(png.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
  state.counters["png_bytes"] = static_cast<double>(png.size());
  state.counters["size_vs_libpng"] = static_cast<double>(png.size()) / static_cast<double>(reference.size());
}

void Register() {
  const auto both = [](const char* group, const TSample& (*sample)()) {
    benchmark::RegisterBenchmark((std::string(group) + "/ours").c_str(), [sample](benchmark::State& state) {
      ToPng(state, sample(), [](const TSample&, TTestImage& image) {
        return ScreenshotPngBytes(image.View(), TPngFormat::pf256Colors);
      });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(group) + "/libpng").c_str(), [sample](benchmark::State& state) {
      ToPng(state, sample(), [](const TSample& s, TTestImage&) { return LibpngBytes(s); });
    })->Unit(benchmark::kMillisecond);
  };
  both("png_screen_1920x1080", Screen);
  both("png_photo_1920x1080", Photo);
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  // The same image comes out of both files, or the comparison means nothing.
  for (const TSample* sample : {&Screen(), &Photo()}) {
    TTestImage image = sample->Image;
    testing::TDecodedPng ours, theirs;
    if (!testing::DecodePng(ScreenshotPngBytes(image.View(), TPngFormat::pf256Colors), ours) ||
        !testing::DecodePng(LibpngBytes(*sample), theirs) || ours.Indexes != theirs.Indexes ||
        ours.Palette != theirs.Palette)
      std::fprintf(stderr, "warning: the two PNGs differ in their image\n");
  }
  return palvetta::testing::RunBenchmarks(argc, argv);
}
