#include "crash/dialog/simple_box_layout.h"

#include <algorithm>

namespace palvetta {
namespace {

// At 96 dots per inch.
constexpr int kButtonExtra = 39;  // beside the caption: the button's image and margins
constexpr int kSmallButton = 75;  // a narrower OK button is widened to kMinButton
constexpr int kMinButton = 79;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 4;
constexpr int kBoxMargin = 26;    // of the box beside its button
constexpr int kTextIndent = 20;   // of the box beside the message
constexpr int kWideText = 664;    // a long message is wrapped at this width
constexpr int kTextLeft = 11;
constexpr int kTextTop = 12;
constexpr int kBelowText = 5;
constexpr int kBottomMargin = 15;

struct TScale {
  int Dpi;
  int operator()(int pixels) const { return pixels * Dpi / 96; }
};

int ButtonWidth(const TSimpleBoxMeasures& measures, TScale scale) {
  const int width = scale(kButtonExtra) + measures.OkCaptionWidth;
  return width < scale(kSmallButton) ? scale(kMinButton) : width;
}

}  // namespace

int SimpleBoxWrapWidth(const TSimpleBoxMeasures& measures) {
  const TScale scale{measures.Dpi};
  const int boxWidth = ButtonWidth(measures, scale) + scale(kBoxMargin);
  return std::min(std::max(boxWidth, scale(kWideText)) - scale(kTextIndent), measures.ScreenWidth * 2 / 3);
}

TSimpleBoxLayout LayoutSimpleBox(const TSimpleBoxMeasures& measures) {
  const TScale scale{measures.Dpi};
  const int button = ButtonWidth(measures, scale);
  TSimpleBoxLayout layout;
  layout.ClientWidth = std::max(button + scale(kBoxMargin), measures.TextWidth + scale(kTextIndent));
  // Below the message: a gap, the button in the second row of two, the bottom margin.
  const int buttonRow = scale(kButtonHeight) + scale(kButtonGap);
  const int belowText = scale(kBelowText) + 2 * scale(kButtonHeight) + scale(kBottomMargin);
  const int maxHeight = measures.ScreenHeight - 5 * measures.CaptionHeight;
  const int textHeight = std::max(0, std::min(measures.TextHeight, maxHeight - belowText));
  const int buttonsTop = textHeight + scale(kBelowText);
  layout.Text = {scale(kTextLeft), scale(kTextTop), measures.TextWidth, textHeight};
  layout.Ok = {(layout.ClientWidth + scale(kButtonGap) - button) / 2, buttonsTop + buttonRow,
               button - scale(kButtonGap), scale(kButtonHeight)};
  layout.ClientHeight = textHeight + belowText;
  return layout;
}

}  // namespace palvetta
