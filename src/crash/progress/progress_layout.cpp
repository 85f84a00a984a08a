#include "crash/progress/progress_layout.h"

#include <algorithm>

namespace palvetta {
namespace {

constexpr int kMinTextAreaWidth = 220;
constexpr int kBitmapSize = 32;
constexpr int kBitmapLeftTop = 9;
constexpr int kBitmapIndent = 40;   // the text beside the picture
constexpr int kLeft = 11;
constexpr int kTop = 12;
constexpr int kBarGap = 12;         // between text and bar, and below the bar
constexpr int kMinTextBesideBitmap = 26;
constexpr int kCornerGap = 2;

}  // namespace

TProgressLayout LayoutProgressWindow(const TProgressMeasures& measures) {
  TProgressLayout layout;
  const int indent = measures.Bitmap ? kBitmapIndent : 0;
  // The text area takes the picture in too; the text line is what is left of it.
  const int area = std::max(measures.TextWidth + indent, kMinTextAreaWidth);
  int labelTop = kTop;
  if (measures.Bitmap) {
    layout.Bitmap = {kBitmapLeftTop, kBitmapLeftTop, kBitmapSize, kBitmapSize};
    // A short text stands in the middle beside the picture.
    if (measures.TextHeight < kMinTextBesideBitmap) labelTop += (kMinTextBesideBitmap - measures.TextHeight) / 2;
  }
  layout.Label = {kLeft + indent, labelTop, area - indent, measures.TextHeight};
  const int textHeight = measures.Bitmap ? std::max(measures.TextHeight, kMinTextBesideBitmap) : measures.TextHeight;
  layout.Bar = {kLeft, textHeight + kTop + kBarGap, area, measures.ScrollArrowHeight};
  layout.Width = area + 2 * kLeft + 2 * measures.DialogFrameWidth;
  layout.Height = textHeight + measures.SmallCaptionHeight + measures.ScrollArrowHeight +
                  2 * measures.DialogFrameHeight + kTop + 2 * kBarGap;
  return layout;
}

TScreenArea FallbackWorkArea(int fullScreenWidth, int fullScreenHeight, int captionHeight) {
  return {0, 0, fullScreenWidth, fullScreenHeight + captionHeight};
}

TScreenPoint CornerPosition(const TScreenArea& workArea, int width, int height, int slot) {
  return {workArea.Right - kCornerGap - width, workArea.Bottom - kCornerGap - height - slot * height};
}

TScreenPoint CentredPosition(int screenWidth, int screenHeight, int width, int height) {
  return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

}  // namespace palvetta
