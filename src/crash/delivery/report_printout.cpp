/*
 * Prints a report through an IPrintTarget: the document is started, the text goes out line by line
 * with page breaks by the computed layout, an optional screenshot gets a page of its own, and the
 * last page and the document are ended.
 */
#include "crash/delivery/report_printout.h"

namespace palvetta {

std::vector<std::u16string> PrintLines(std::u16string_view report) {
  std::vector<std::u16string> lines;
  for (;;) {
    const size_t end = report.find(u"\r\n");
    const std::u16string_view line = report.substr(0, end);
    // An empty line becomes " " so that it still gets a measured height; an empty report or a
    // trailing line break therefore yields one more " " line.
    lines.emplace_back(line.empty() ? std::u16string_view(u" ") : line);
    if (end == std::u16string_view::npos) break;
    report.remove_prefix(end + 2);
  }
  return lines;
}

namespace {

void PrintText(IPrintTarget& target, const TPrintLayout& layout, std::u16string_view report) {
  int y = layout.Top;
  for (const std::u16string& line : PrintLines(report)) {
    // The extent is measured against the column width, so its height covers a line that wraps.
    const TTextExtent extent = target.MeasureLine(line, layout.TextWidth);
    // A page that holds nothing yet keeps even a line taller than the column, rather
    // than leaving a blank page behind.
    if (layout.TextHeight < y + extent.Height && y > layout.Top) {
      // A new page starts again at the top margin.
      y = layout.Top;
      target.EndPage();
      target.StartPage();
    }
    target.DrawLine(line, layout.Left, y, extent);
    y += extent.Height;
  }
}

void PrintScreenshot(IPrintTarget& target, const TPrinterMetrics& metrics, const TPrintLayout& layout,
                     TScreenshotSize screenshot) {
  // The screenshot always starts a new page after the text.
  target.EndPage();
  target.StartPage();
  target.DrawCaption(ScreenCaptureCaption(screenshot.Width, screenshot.Height), layout.Left, layout.Left,
                     layout.TextWidth, layout.TextHeight);
  const float zoom = ScreenshotZoom(metrics, layout, screenshot.Width, screenshot.Height);
  // A zoom of 0, for an empty image or no room, leaves the page with its caption only.
  if (zoom > 0) target.DrawScreenshot(layout.Left, layout.Left + kPictureGap, zoom);
}

}  // namespace

bool PrintReportPages(IPrintTarget& target, const TPrinterMetrics& metrics, std::u16string_view report,
                      const TScreenshotSize* screenshot) {
  // When the document cannot be started, no page is begun and false is returned.
  if (!target.StartDocument()) return false;
  const TPrintLayout layout = PrintLayoutOf(metrics);
  target.StartPage();
  PrintText(target, layout, report);
  if (screenshot) PrintScreenshot(target, metrics, layout, *screenshot);
  // Closes whichever page came last, the text's or the screenshot's.
  target.EndPage();
  target.EndDocument();
  return true;
}

}  // namespace palvetta
