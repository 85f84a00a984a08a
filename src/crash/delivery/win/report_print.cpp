/*
 * Prints a report by picking a printer through a chooser, which defaults to the print dialog. It
 * selects a Courier New font sized from the printer's metrics and leaves pagination to
 * PrintReportPages through a GDI print target. Nothing prints while the loader lock stays busy for
 * 250 ms.
 */
#include "crash/delivery/win/report_print.h"

#include <commdlg.h>

#include "base/win/window_handles.h"
#include "crash/delivery/win/gdi_print_target.h"
#include "crash/process/win/loader_lock.h"
#include "crash/screenshot/win/wz_bitmap.h"
#include "crash/settings/win/module_settings.h"

namespace palvetta {

namespace {

// How long the loader may stay busy before printing gives up.
constexpr DWORD kLoaderWaitMs = 250;

TScopedFont ReportFont(HDC printer) {
  LOGFONTW font{};
  // The height comes from the printer's layout in device units, matching the MM_TEXT mapping set
  // before this is called.
  font.lfHeight = PrintLayoutOf(PrinterMetricsOf(printer)).FontHeight;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, L"Courier New", LF_FACESIZE);
  return TScopedFont(CreateFontIndirectW(&font));
}

}  // namespace

HDC AskForPrinter(HWND parent) {
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = parent;
  dialog.Flags = PD_NOSELECTION | PD_NOPAGENUMS | PD_NOWARNING | PD_RETURNDC | PD_USEDEVMODECOPIES |
                 PD_HIDEPRINTTOFILE | PD_NONETWORKBUTTON;
  const BOOL picked = PrintDlgW(&dialog);
  // The device-mode and device-name handles are freed whether or not a printer was picked; only
  // the DC is kept.
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
  if (!picked) {
    if (dialog.hDC) DeleteDC(dialog.hDC);
    return nullptr;
  }
  return dialog.hDC;
}

bool PrintReport(std::u16string_view report, const std::shared_ptr<IWzBitmap>& screenshot, HWND parent,
                 ISWSettings* settings, TPrinterChoice choosePrinter) {
  if (LoaderLockBusy(kLoaderWaitMs)) {
    MessageBeep(0);
    return false;
  }
  // Keeps the calling module's settings alive for the whole print, since settings becomes a raw
  // pointer into them.
  std::shared_ptr<TISWSettings> callersSettings;
  if (!settings) {
    callersSettings = CallerModuleSettings();
    settings = callersSettings.get();
  }
  const TScopedDC printer(choosePrinter(parent));
  if (!printer) return false;
  SetMapMode(printer.Get(), MM_TEXT);
  const TScopedFont font = ReportFont(printer.Get());
  // Declaration order makes destruction run in reverse. The target goes first, then the font is
  // deselected before it is deleted, and the DC goes last.
  const TSelectObject selectedFont(printer.Get(), font.Get());
  TGdiPrintTarget target(printer.Get(), settings ? settings->GetPrintBtnCaption() : std::u16string(),
                         screenshot.get());
  // The size is passed only when there is a screenshot.
  const TScreenshotSize size{screenshot ? screenshot->GetWidth() : 0, screenshot ? screenshot->GetHeight() : 0};
  return PrintReportPages(target, PrinterMetricsOf(printer.Get()), report, screenshot ? &size : nullptr);
}

}  // namespace palvetta
