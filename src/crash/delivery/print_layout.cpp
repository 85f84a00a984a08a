/*
 * Turns printer metrics into margins, text column, font height and screenshot scale, all in device
 * units.
 */
#include "crash/delivery/print_layout.h"

#include <algorithm>

namespace palvetta {

int UnitsPerCentimetre(int resolution, int sizeMm) noexcept {
  if (sizeMm <= 0) return 0;
  // Adding half the divisor rounds to the nearest: 4960 units over 210 mm gives (49600 + 105) /
  // 210 = 236.
  return (resolution * 10 + sizeMm / 2) / sizeMm;
}

TPrintLayout PrintLayoutOf(const TPrinterMetrics& metrics) noexcept {
  const int cmX = UnitsPerCentimetre(metrics.HorzRes, metrics.HorzSizeMm);
  const int cmY = UnitsPerCentimetre(metrics.VertRes, metrics.VertSizeMm);
  TPrintLayout layout;
  // The physical offset is subtracted because device coordinates start at the printable area, not
  // at the paper's edge.
  layout.Top = cmY - metrics.PhysicalOffsetY;
  layout.TextHeight = metrics.VertRes - 2 * layout.Top;
  layout.Left = 2 * cmX - metrics.PhysicalOffsetX;
  const int rightMargin = cmX - metrics.PhysicalOffsetX;
  layout.TextWidth = metrics.HorzRes - layout.Left - rightMargin;
  // 8 points at LogPixelsY pixels per inch; 600 gives 4800 / 72 = 66, so -66.
  layout.FontHeight = -(metrics.LogPixelsY * 8 / 72);
  return layout;
}

float ScreenshotZoom(const TPrinterMetrics& metrics, const TPrintLayout& layout, int imageWidth,
                     int imageHeight) noexcept {
  if (imageWidth <= 0 || imageHeight <= 0) return 0;
  const int roomX = metrics.HorzRes - 2 * layout.Left;
  // From the picture's top (Left + kPictureGap) down to the text column's bottom.
  const int roomY = layout.TextHeight - (layout.Left + kPictureGap);
  if (roomX <= 0 || roomY <= 0) return 0;
  return std::min(static_cast<float>(roomX) / static_cast<float>(imageWidth),
                  static_cast<float>(roomY) / static_cast<float>(imageHeight));
}

std::string ScreenCaptureCaption(int imageWidth, int imageHeight) {
  return "Screen Capture (" + std::to_string(imageWidth) + "x" + std::to_string(imageHeight) + ")";
}

}  // namespace palvetta
