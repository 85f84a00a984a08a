#pragma once
// The pages of a printed bug report: the report's lines in the text column, a line that
// does not fit in the rest of a page moved whole to the next one, and the screenshot on a
// page of its own. The printer itself is behind IPrintTarget.

#include <string>
#include <string_view>
#include <vector>

#include "crash/delivery/print_layout.h"

namespace palvetta {

struct TTextExtent {
  int Width = 0;
  int Height = 0;
};

class IPrintTarget {
 public:
  virtual ~IPrintTarget() = default;
  // Starts the print job; false when it cannot be started.
  virtual bool StartDocument() = 0;
  virtual void StartPage() = 0;
  virtual void EndPage() = 0;
  virtual void EndDocument() = 0;
  // The size of the line word-wrapped to the width.
  virtual TTextExtent MeasureLine(std::u16string_view line, int width) = 0;
  // Draws the line word-wrapped in its measured box at (x, y).
  virtual void DrawLine(std::u16string_view line, int x, int y, TTextExtent extent) = 0;
  virtual void DrawCaption(std::string_view caption, int left, int top, int right, int bottom) = 0;
  // Draws the screenshot at (x, y), scaled by zoom.
  virtual void DrawScreenshot(int x, int y, float zoom) = 0;
};

// The report cut into lines at each CR LF; an empty line becomes one blank, so that it
// keeps its height.
std::vector<std::u16string> PrintLines(std::u16string_view report);

struct TScreenshotSize {
  int Width = 0;
  int Height = 0;
};

// Prints the report, and the screenshot of the size when one is given, as one job. False,
// with no page started or ended, when the job cannot be started.
bool PrintReportPages(IPrintTarget& target, const TPrinterMetrics& metrics, std::u16string_view report,
                      const TScreenshotSize* screenshot);

}  // namespace palvetta
