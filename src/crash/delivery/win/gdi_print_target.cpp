/*
 * Implements the print target on a printer's device context. StartDocument opens a GDI print job
 * under the document name, each page sits between StartPage and EndPage, and EndDocument closes
 * the job. Text is measured and then drawn with DrawTextW using the same word-breaking flags, so a
 * line drawn into the extent MeasureLine returned wraps exactly as it was measured. The
 * screenshot, if there is one, draws itself onto the same context.
 */
#include "crash/delivery/win/gdi_print_target.h"

#include "crash/screenshot/win/wz_bitmap.h"

namespace palvetta {

namespace {
// The char16_t data is handed to the wide API as is, since wchar_t is 16-bit UTF-16 on Windows.
// The count passed with it (Length) means the view need not end in a null.
const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }
int Length(std::u16string_view text) { return static_cast<int>(text.size()); }
}  // namespace

// Each value is read as the driver reports it: HORZSIZE and VERTSIZE in millimetres, the offsets
// and resolutions in device pixels.
TPrinterMetrics PrinterMetricsOf(HDC printer) noexcept {
  TPrinterMetrics metrics;
  metrics.HorzRes = GetDeviceCaps(printer, HORZRES);
  metrics.VertRes = GetDeviceCaps(printer, VERTRES);
  metrics.HorzSizeMm = GetDeviceCaps(printer, HORZSIZE);
  metrics.VertSizeMm = GetDeviceCaps(printer, VERTSIZE);
  metrics.PhysicalOffsetX = GetDeviceCaps(printer, PHYSICALOFFSETX);
  metrics.PhysicalOffsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
  metrics.LogPixelsY = GetDeviceCaps(printer, LOGPIXELSY);
  return metrics;
}

TGdiPrintTarget::TGdiPrintTarget(HDC printer, std::u16string documentName, IWzBitmap* screenshot) noexcept
    : FPrinter(printer), FDocumentName(std::move(documentName)), FScreenshot(screenshot) {}

bool TGdiPrintTarget::StartDocument() {
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = Wide(FDocumentName);
  // StartDocW returns a positive job id on success and zero or less on failure.
  return StartDocW(FPrinter, &doc) > 0;
}

void TGdiPrintTarget::StartPage() { ::StartPage(FPrinter); }

void TGdiPrintTarget::EndPage() { ::EndPage(FPrinter); }

void TGdiPrintTarget::EndDocument() { ::EndDoc(FPrinter); }

TTextExtent TGdiPrintTarget::MeasureLine(std::u16string_view line, int width) {
  RECT box{0, 0, width, 0};
  // With DT_CALCRECT nothing is drawn. DrawTextW grows the box's bottom to fit the text wrapped at
  // this width, so a line that wraps into three rows gives the height of three rows.
  DrawTextW(FPrinter, Wide(line), Length(line), &box, DT_CALCRECT | DT_EXTERNALLEADING | DT_WORDBREAK);
  return {box.right - box.left, box.bottom - box.top};
}

void TGdiPrintTarget::DrawLine(std::u16string_view line, int x, int y, TTextExtent extent) {
  RECT box{x, y, x + extent.Width, y + extent.Height};
  DrawTextW(FPrinter, Wide(line), Length(line), &box, DT_EXTERNALLEADING | DT_WORDBREAK);
}

void TGdiPrintTarget::DrawCaption(std::string_view caption, int left, int top, int right, int bottom) {
  RECT box{left, top, right, bottom};
  // Flags 0 draw the 8-bit caption left- and top-aligned with no word wrapping.
  DrawTextA(FPrinter, caption.data(), static_cast<int>(caption.size()), &box, 0);
}

void TGdiPrintTarget::DrawScreenshot(int x, int y, float zoom) {
  // Without a screenshot the page simply gets none.
  if (FScreenshot) FScreenshot->Draw(FPrinter, x, y, zoom);
}

}  // namespace palvetta
