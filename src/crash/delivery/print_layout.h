#pragma once
// Where a printed bug report goes on the paper, in device units: the margins measured from
// the paper's edges (the printer's device units start at its printable area), the text
// column, the font's height and the screenshot's scale on a page of its own.

#include <string>

namespace palvetta {

// What the printer reports of itself (GetDeviceCaps): the printable area in device units
// and in millimetres, where it starts on the paper, and the vertical resolution.
struct TPrinterMetrics {
  int HorzRes = 0;
  int VertRes = 0;
  int HorzSizeMm = 0;
  int VertSizeMm = 0;
  int PhysicalOffsetX = 0;
  int PhysicalOffsetY = 0;
  int LogPixelsY = 0;
};

struct TPrintLayout {
  // 1 cm from the paper's top edge, 2 cm from its left edge.
  int Top = 0;
  int Left = 0;
  // The text column: from Left to 1 cm before the paper's right edge, and lines end by
  // TextHeight (the printable height less twice Top).
  int TextWidth = 0;
  int TextHeight = 0;
  // 8 points, as a LOGFONT height (negative: the character height).
  int FontHeight = 0;
};

// Device units in one centimetre, rounded to the nearest: resolution units over sizeMm.
// 0 when the size is not positive.
int UnitsPerCentimetre(int resolution, int sizeMm) noexcept;

TPrintLayout PrintLayoutOf(const TPrinterMetrics& metrics) noexcept;

// The screenshot's page: its caption in the box (Left, Left) to (TextWidth, TextHeight),
// the picture below it at (Left, Left + kPictureGap).
inline constexpr int kPictureGap = 80;

// The scale that fits an image of the size onto the screenshot's page: as wide as the
// page less twice the left margin at most, and ending by the text column's bottom. 0 when
// the image is empty or no room is left.
float ScreenshotZoom(const TPrinterMetrics& metrics, const TPrintLayout& layout, int imageWidth,
                     int imageHeight) noexcept;

// "Screen Capture (W x H)" without blanks around the x, in decimal.
std::string ScreenCaptureCaption(int imageWidth, int imageHeight);

}  // namespace palvetta
