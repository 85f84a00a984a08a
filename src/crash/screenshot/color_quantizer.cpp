#include "crash/screenshot/color_quantizer.h"

#include <cstdlib>
#include <vector>

namespace palvetta {

namespace {

// Cells 1..32 per channel hold the colours by their top five bits; index 0 stays empty so
// that the cumulative moments need no edge cases.
constexpr int kSide = 33;
constexpr int kCells = kSide * kSide * kSide;

constexpr int CellIndex(int red, int green, int blue) { return (red * kSide + green) * kSide + blue; }

// The histogram and, after Accumulate, its cumulative moments: each cell holds the sums
// over every cell whose three coordinates are at most its own. 64-bit sums: a virtual
// screen of several large monitors passes 2^32 in a channel's sum.
struct TMoments {
  std::vector<int64_t> Weight = std::vector<int64_t>(kCells);
  std::vector<int64_t> Red = std::vector<int64_t>(kCells);
  std::vector<int64_t> Green = std::vector<int64_t>(kCells);
  std::vector<int64_t> Blue = std::vector<int64_t>(kCells);
  std::vector<double> Squares = std::vector<double>(kCells);
};

void Count(const TPixelView& image, TMoments& m) {
  for (int y = 0; y < image.Height; ++y) {
    const uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.Width; ++x, pixel += TPixelView::kBytesPerPixel) {
      const int red = pixel[TPixelView::kRed], green = pixel[TPixelView::kGreen], blue = pixel[TPixelView::kBlue];
      const int cell = CellIndex((red >> 3) + 1, (green >> 3) + 1, (blue >> 3) + 1);
      ++m.Weight[cell];
      m.Red[cell] += red;
      m.Green[cell] += green;
      m.Blue[cell] += blue;
      m.Squares[cell] += red * red + green * green + blue * blue;
    }
  }
}

void Accumulate(TMoments& m) {
  for (int r = 1; r < kSide; ++r) {
    int64_t areaWeight[kSide] = {}, areaRed[kSide] = {}, areaGreen[kSide] = {}, areaBlue[kSide] = {};
    double areaSquares[kSide] = {};
    for (int g = 1; g < kSide; ++g) {
      int64_t lineWeight = 0, lineRed = 0, lineGreen = 0, lineBlue = 0;
      double lineSquares = 0;
      for (int b = 1; b < kSide; ++b) {
        const int cell = CellIndex(r, g, b);
        const int below = cell - kSide * kSide;  // the same green and blue one red step lower
        lineWeight += m.Weight[cell];
        lineRed += m.Red[cell];
        lineGreen += m.Green[cell];
        lineBlue += m.Blue[cell];
        lineSquares += m.Squares[cell];
        areaWeight[b] += lineWeight;
        areaRed[b] += lineRed;
        areaGreen[b] += lineGreen;
        areaBlue[b] += lineBlue;
        areaSquares[b] += lineSquares;
        m.Weight[cell] = m.Weight[below] + areaWeight[b];
        m.Red[cell] = m.Red[below] + areaRed[b];
        m.Green[cell] = m.Green[below] + areaGreen[b];
        m.Blue[cell] = m.Blue[below] + areaBlue[b];
        m.Squares[cell] = m.Squares[below] + areaSquares[b];
      }
    }
  }
}

enum TAxis { axRed, axGreen, axBlue };

// The cells Low[a] < c <= High[a] on each axis.
struct TBox {
  int Low[3] = {0, 0, 0};
  int High[3] = {kSide - 1, kSide - 1, kSide - 1};

  int Volume() const {
    return (High[axRed] - Low[axRed]) * (High[axGreen] - Low[axGreen]) * (High[axBlue] - Low[axBlue]);
  }
};

// The sum of a moment over the box, from the cumulative moments at its eight corners.
template <class T>
T BoxSum(const TBox& box, const std::vector<T>& moment) {
  const int r0 = box.Low[axRed], r1 = box.High[axRed];
  const int g0 = box.Low[axGreen], g1 = box.High[axGreen];
  const int b0 = box.Low[axBlue], b1 = box.High[axBlue];
  return moment[CellIndex(r1, g1, b1)] - moment[CellIndex(r1, g1, b0)] - moment[CellIndex(r1, g0, b1)] +
         moment[CellIndex(r1, g0, b0)] - moment[CellIndex(r0, g1, b1)] + moment[CellIndex(r0, g1, b0)] +
         moment[CellIndex(r0, g0, b1)] - moment[CellIndex(r0, g0, b0)];
}

struct TSums {
  int64_t Weight, Red, Green, Blue;

  TSums operator-(const TSums& other) const {
    return {Weight - other.Weight, Red - other.Red, Green - other.Green, Blue - other.Blue};
  }
  // The squared channel sums over the weight: what a split of the box gains.
  double Spread() const {
    const double red = static_cast<double>(Red), green = static_cast<double>(Green), blue = static_cast<double>(Blue);
    return (red * red + green * green + blue * blue) / static_cast<double>(Weight);
  }
};

TSums SumsOf(const TBox& box, const TMoments& m) {
  return {BoxSum(box, m.Weight), BoxSum(box, m.Red), BoxSum(box, m.Green), BoxSum(box, m.Blue)};
}

// The sum of the squared distances of the box's pixels from their mean.
double Variance(const TBox& box, const TMoments& m) {
  return BoxSum(box, m.Squares) - SumsOf(box, m).Spread();
}

struct TCut {
  double Gain = 0;
  int Position = -1;  // none: every cut leaves one half without pixels
};

// The cut along the axis that leaves both halves with pixels and gains most (the first
// position wins a tie).
TCut BestCut(const TBox& box, TAxis axis, const TSums& whole, const TMoments& m) {
  TCut best;
  TBox lower = box;
  for (int position = box.Low[axis] + 1; position < box.High[axis]; ++position) {
    lower.High[axis] = position;
    const TSums half = SumsOf(lower, m);
    const TSums rest = whole - half;
    if (half.Weight == 0 || rest.Weight == 0) continue;
    const double gain = half.Spread() + rest.Spread();
    if (gain > best.Gain) best = {gain, position};
  }
  return best;
}

// Splits the box in two, the upper half into split; false when it cannot be split.
bool Split(TBox& box, TBox& split, const TMoments& m) {
  const TSums whole = SumsOf(box, m);
  const TCut red = BestCut(box, axRed, whole, m);
  const TCut green = BestCut(box, axGreen, whole, m);
  const TCut blue = BestCut(box, axBlue, whole, m);
  TAxis axis;
  TCut cut;
  if (red.Gain >= green.Gain && red.Gain >= blue.Gain) {
    axis = axRed, cut = red;
  } else if (green.Gain >= blue.Gain) {
    axis = axGreen, cut = green;
  } else {
    axis = axBlue, cut = blue;
  }
  if (cut.Position < 0) return false;
  split = box;
  split.Low[axis] = cut.Position;
  box.High[axis] = cut.Position;
  return true;
}

// The boxes of the greedy splitting: always the box of largest variance next, until 256
// or none is left to split. A box too small or one that cannot be split counts as
// variance 0.
std::vector<TBox> SplitBoxes(const TMoments& m) {
  std::vector<TBox> boxes(1);
  std::vector<double> variances(1, 0.0);
  size_t next = 0;
  while (boxes.size() < TColorPalette::kMaxEntries) {
    TBox split;
    if (Split(boxes[next], split, m)) {
      variances[next] = boxes[next].Volume() > 1 ? Variance(boxes[next], m) : 0.0;
      boxes.push_back(split);
      variances.push_back(split.Volume() > 1 ? Variance(split, m) : 0.0);
    } else {
      variances[next] = 0.0;
    }
    next = 0;
    for (size_t k = 1; k < boxes.size(); ++k) {
      if (variances[k] > variances[next]) next = k;
    }
    if (variances[next] <= 0.0) break;
  }
  return boxes;
}

}  // namespace

TColorPalette QuantizeColors(const TPixelView& image) {
  TColorPalette palette;
  if (image.Empty()) return palette;
  TMoments moments;
  Count(image, moments);
  Accumulate(moments);
  for (const TBox& box : SplitBoxes(moments)) {
    const TSums sums = SumsOf(box, moments);
    if (sums.Weight == 0) continue;
    uint8_t* entry = &palette.Rgb[static_cast<size_t>(palette.Count++) * 3];
    entry[0] = static_cast<uint8_t>(sums.Red / sums.Weight);
    entry[1] = static_cast<uint8_t>(sums.Green / sums.Weight);
    entry[2] = static_cast<uint8_t>(sums.Blue / sums.Weight);
  }
  return palette;
}

std::string ColorIndexRows(const TPixelView& image, const TColorPalette& palette) {
  if (image.Empty() || palette.Count == 0) return {};
  constexpr int16_t kUnknown = -1;
  std::vector<int16_t> nearest(1 << 15, kUnknown);
  const auto search = [&palette](int red, int green, int blue) {
    int best = 0, bestDistance = 3 * 256;
    for (int i = 0; i < palette.Count; ++i) {
      const uint8_t* entry = &palette.Rgb[static_cast<size_t>(i) * 3];
      const int distance = std::abs(entry[0] - red) + std::abs(entry[1] - green) + std::abs(entry[2] - blue);
      if (distance < bestDistance) best = i, bestDistance = distance;
    }
    return static_cast<int16_t>(best);
  };
  const size_t rowSize = static_cast<size_t>(image.Width) + 1;
  std::string rows(rowSize * static_cast<size_t>(image.Height), '\0');
  for (int y = 0; y < image.Height; ++y) {
    char* out = &rows[rowSize * static_cast<size_t>(y)] + 1;  // after the filter byte 0
    const uint8_t* pixel = image.Row(y);
    for (int x = 0; x < image.Width; ++x, pixel += TPixelView::kBytesPerPixel) {
      const int red = pixel[TPixelView::kRed], green = pixel[TPixelView::kGreen], blue = pixel[TPixelView::kBlue];
      int16_t& index = nearest[static_cast<size_t>((red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3))];
      if (index == kUnknown) index = search(red, green, blue);
      out[x] = static_cast<char>(index);
    }
  }
  return rows;
}

}  // namespace palvetta
