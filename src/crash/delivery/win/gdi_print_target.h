#pragma once
// The pages of a printed report drawn on a printer's device context with GDI.

#include <windows.h>

#include <string>

#include "crash/delivery/report_printout.h"

namespace palvetta {

class IWzBitmap;

// What the printer's device context says of its printable area and resolution.
TPrinterMetrics PrinterMetricsOf(HDC printer) noexcept;

class TGdiPrintTarget final : public IPrintTarget {
 public:
  // Draws on the printer's device context (not owned) under the document name; the
  // screenshot (may be null) is what DrawScreenshot draws.
  TGdiPrintTarget(HDC printer, std::u16string documentName, IWzBitmap* screenshot) noexcept;

  bool StartDocument() override;
  void StartPage() override;
  void EndPage() override;
  void EndDocument() override;
  TTextExtent MeasureLine(std::u16string_view line, int width) override;
  void DrawLine(std::u16string_view line, int x, int y, TTextExtent extent) override;
  void DrawCaption(std::string_view caption, int left, int top, int right, int bottom) override;
  void DrawScreenshot(int x, int y, float zoom) override;

 private:
  HDC FPrinter;
  std::u16string FDocumentName;
  IWzBitmap* FScreenshot;
};

}  // namespace palvetta
