// Writes screenshot PNGs of every form into the folder given, for pngcheck to judge.
#include <cstdio>
#include <fstream>
#include <string>

#include "crash/screenshot/screenshot_png.h"
#include "sample_images.h"

using namespace palvetta;
using testing::TTestImage;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot_png_probe FOLDER\n");
    return 2;
  }
  const struct {
    const char* Name;
    TTestImage Image;
    TPngFormat Format;
  } samples[] = {
      {"screen_256", testing::ScreenLikeImage(800, 600), TPngFormat::pf256Colors},
      {"photo_256", testing::PhotoLikeImage(640, 480), TPngFormat::pf256Colors},
      {"photo_16grays", testing::PhotoLikeImage(640, 480), TPngFormat::pf16Grays},
      {"photo_50kb", testing::PhotoLikeImage(640, 480), TPngFormat::pf50kb},
      {"one_pixel_256", TTestImage(1, 1, {10, 20, 30}), TPngFormat::pf256Colors},
      {"one_wide_16grays", testing::PhotoLikeImage(1, 37), TPngFormat::pf16Grays},
      {"odd_width_16grays", testing::ScreenLikeImage(33, 20), TPngFormat::pf16Grays},
      {"distinct_cells_256",
       testing::ImageOfColors(97, 61, testing::ColorsInDistinctCells(256, 3)), TPngFormat::pf256Colors},
  };
  // Each sample is taken by value, so `View()` works on a copy; `ScreenshotPngBytes` may turn the
  // bitmap grey, and that would otherwise change the table's image.
  for (auto sample : samples) {
    const std::string png = ScreenshotPngBytes(sample.Image.View(), sample.Format);
    // The file is named after the sample in the given folder, for example `FOLDER/photo_50kb.png`.
    const std::string path = std::string(argv[1]) + "/" + sample.Name + ".png";
    std::ofstream file(path, std::ios::binary);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    // The stream is checked only after the write. An empty result counts as a failure even though
    // writing zero bytes would leave the stream good.
    if (png.empty() || !file) {
      std::fprintf(stderr, "%s: not written\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
