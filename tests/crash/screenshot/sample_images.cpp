/*
 * Builds test images in TPixelView's layout and fills them with chosen colours. TTestImage owns a
 * width × height × kBytesPerPixel buffer and reads and writes pixels through a view over it, at
 * the view's red, green and blue offsets. Each generator seeds its own mt19937 with a fixed value,
 * so every call yields the same pixels.
 */
#include "sample_images.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace palvetta::testing {

TTestImage::TTestImage(int width, int height, TRgb fill)
    : FWidth(width), FHeight(height), FBits(static_cast<size_t>(width) * height * TPixelView::kBytesPerPixel) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Set(x, y, fill);
}

void TTestImage::Set(int x, int y, TRgb color) {
  uint8_t* pixel = View().Pixel(x, y);
  pixel[TPixelView::kRed] = color[0];
  pixel[TPixelView::kGreen] = color[1];
  pixel[TPixelView::kBlue] = color[2];
}

TRgb TTestImage::At(int x, int y) const {
  // View is non-const; the cast only serves a read.
  const uint8_t* pixel = const_cast<TTestImage*>(this)->View().Pixel(x, y);
  return {pixel[TPixelView::kRed], pixel[TPixelView::kGreen], pixel[TPixelView::kBlue]};
}

std::vector<TRgb> ColorsInDistinctCells(int count, unsigned seed) {
  std::mt19937 random(seed);
  // 32768 cells, 5 bits per channel; shuffling and taking the first count keeps every colour in a
  // cell of its own.
  std::vector<int> cells(1 << 15);
  std::iota(cells.begin(), cells.end(), 0);
  std::shuffle(cells.begin(), cells.end(), random);
  std::vector<TRgb> colors;
  for (int i = 0; i < count; ++i) {
    const int cell = cells[static_cast<size_t>(i)];
    // The cell gives the top five bits and chance gives the low three: cell 1057 is (1, 1, 1), so
    // each channel lands in 8..15.
    const auto channel = [&random](int fiveBits) { return static_cast<uint8_t>(fiveBits << 3 | random() % 8); };
    colors.push_back({channel(cell >> 10), channel(cell >> 5 & 31), channel(cell & 31)});
  }
  return colors;
}

TTestImage ImageOfColors(int width, int height, const std::vector<TRgb>& colors) {
  TTestImage image(width, height);
  const size_t pixels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < pixels; ++i) {
    // Blocks of equal colour, as large as the image allows with every colour in it.
    const size_t color = std::min(colors.size() - 1, i * colors.size() / pixels);
    image.Set(static_cast<int>(i % width), static_cast<int>(i / width), colors[color]);
  }
  return image;
}

TTestImage ScreenLikeImage(int width, int height) {
  std::mt19937 random(7);
  TTestImage image(width, height, {58, 110, 165});  // desktop background
  const TRgb title{0, 120, 215}, face{240, 240, 240}, white{255, 255, 255}, frame{160, 160, 160};
  struct TWindowBox {
    int X, Y, W, H;
  };
  const TWindowBox windows[] = {{width / 20, height / 20, width / 2, height * 2 / 3},
                                {width * 2 / 5, height / 4, width / 2, height * 2 / 3}};
  for (const TWindowBox& w : windows) {
    for (int y = w.Y; y < std::min(height, w.Y + w.H); ++y) {
      for (int x = w.X; x < std::min(width, w.X + w.W); ++x) {
        const bool edge = x == w.X || y == w.Y || x == w.X + w.W - 1 || y == w.Y + w.H - 1;
        const bool list = x > w.X + 10 && x < w.X + w.W / 3 && y > w.Y + 40 && y < w.Y + w.H - 10;
        // The frame wins over the 30-row title bar, which wins over the list and then the face.
        image.Set(x, y, edge ? frame : y < w.Y + 30 ? title : list ? white : face);
      }
    }
    // Text: glyph cells of 7 × 12 pixels in rows, their strokes in 8 anti-aliasing greys.
    for (int row = w.Y + 45; row + 12 < std::min(height, w.Y + w.H - 10); row += 18) {
      // Between 10 and 69 glyphs per row, cut short at the window's right margin.
      const int length = static_cast<int>(random() % 60) + 10;
      for (int glyph = 0; glyph < length; ++glyph) {
        const int gx = w.X + 15 + glyph * 8;
        if (gx + 7 >= std::min(width, w.X + w.W - 10)) break;
        const unsigned shape = random();
        for (int dy = 0; dy < 12; ++dy)
          for (int dx = 0; dx < 7; ++dx)
            if (shape >> ((dx + dy * 3) % 31) & 1) {
              // One of eight greys, 0 to 224 in steps of 32.
              const auto grey = static_cast<uint8_t>((random() % 8) * 32);
              image.Set(gx + dx, row + dy, {grey, grey, grey});
            }
      }
    }
  }
  return image;
}

TTestImage PhotoLikeImage(int width, int height) {
  std::mt19937 random(11);
  TTestImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto noisy = [&random](int value) {
        // Adds noise of −6 to +6, clamped to a byte.
        return static_cast<uint8_t>(std::clamp(value + static_cast<int>(random() % 13) - 6, 0, 255));
      };
      // Red follows x, green follows y, and blue starts at 128 and moves with x − y, so the
      // top-left corner is near (0, 0, 128).
      image.Set(x, y, {noisy(255 * x / width), noisy(255 * y / height), noisy(128 + 100 * (x - y) / (width + height))});
    }
  }
  return image;
}

}  // namespace palvetta::testing
