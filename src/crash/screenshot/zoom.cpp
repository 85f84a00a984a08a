#include "crash/screenshot/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace palvetta {

namespace {

constexpr double kSupport = 2.0;
constexpr int kChannels = 3;  // blue, green, red; the fourth byte is not image data

struct TContribution {
  int Source;  // index along the axis
  int32_t Weight;  // 16.16 fixed point
};

// Per target index along one axis: the source indexes and their weights.
std::vector<std::vector<TContribution>> Contributions(int sourceSize, int targetSize) {
  const double scale = static_cast<double>(targetSize) / sourceSize;
  const bool shrinking = scale < 1.0;
  const double width = shrinking ? kSupport / scale : kSupport;
  std::vector<std::vector<TContribution>> result(static_cast<size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    const double center = i / scale;
    const int left = static_cast<int>(std::ceil(center - width));
    const int right = static_cast<int>(std::floor(center + width));
    for (int j = left; j <= right; ++j) {
      const double weight = shrinking ? MitchellWeight((center - j) * scale) * scale : MitchellWeight(center - j);
      // Mirrored at the edges; an image narrower than the filter would mirror past the far
      // edge, so the index is kept inside.
      int source = j < 0 ? -j : j >= sourceSize ? 2 * sourceSize - 1 - j : j;
      source = std::clamp(source, 0, sourceSize - 1);
      result[static_cast<size_t>(i)].push_back({source, static_cast<int32_t>(std::lround(weight * 65536.0))});
    }
  }
  return result;
}

uint8_t Clamped(int64_t weightedSum) {
  return static_cast<uint8_t>(std::clamp<int64_t>(weightedSum >> 16, 0, 255));
}

}  // namespace

TImageSize ZoomedSize(TImageSize image, TImageSize box) noexcept {
  if (image.Width <= 0 || image.Height <= 0 || box.Width <= 0 || box.Height <= 0) return {};
  const int64_t w = image.Width, h = image.Height, width = box.Width, height = box.Height;
  // Which side of the box is tighter for the image: compared as 16.16 ratios.
  if (h * 65536 / height < w * 65536 / width) return {box.Width, static_cast<int>(width * h / w)};
  return {static_cast<int>(height * w / h), box.Height};
}

double MitchellWeight(double x) noexcept {
  x = std::fabs(x);
  const double x2 = x * x, x3 = x2 * x;
  if (x < 1.0) return 7.0 / 6.0 * x3 - 2.0 * x2 + 8.0 / 9.0;
  if (x < 2.0) return -7.0 / 18.0 * x3 + 2.0 * x2 - 10.0 / 3.0 * x + 16.0 / 9.0;
  return 0.0;
}

void ResampleMitchell(const TPixelView& source, const TPixelView& target) {
  if (source.Empty() || target.Empty()) return;
  const auto across = Contributions(source.Width, target.Width);
  const auto down = Contributions(source.Height, target.Height);
  // Rows first: the source's rows at the target's width.
  const size_t between = static_cast<size_t>(target.Width) * kChannels;
  std::vector<uint8_t> rows(between * static_cast<size_t>(source.Height));
  for (int y = 0; y < source.Height; ++y) {
    const uint8_t* in = source.Row(y);
    uint8_t* out = &rows[between * static_cast<size_t>(y)];
    for (int x = 0; x < target.Width; ++x) {
      for (int c = 0; c < kChannels; ++c) {
        int64_t sum = 0;
        for (const TContribution& part : across[static_cast<size_t>(x)])
          sum += int64_t{part.Weight} * in[static_cast<size_t>(part.Source) * TPixelView::kBytesPerPixel + c];
        out[static_cast<size_t>(x) * kChannels + c] = Clamped(sum);
      }
    }
  }
  for (int y = 0; y < target.Height; ++y) {
    uint8_t* out = target.Row(y);
    for (int x = 0; x < target.Width; ++x, out += TPixelView::kBytesPerPixel) {
      for (int c = 0; c < kChannels; ++c) {
        int64_t sum = 0;
        for (const TContribution& part : down[static_cast<size_t>(y)])
          sum += int64_t{part.Weight} * rows[between * static_cast<size_t>(part.Source) + static_cast<size_t>(x) * kChannels + c];
        out[c] = Clamped(sum);
      }
      out[3] = 0;
    }
  }
}

}  // namespace palvetta
