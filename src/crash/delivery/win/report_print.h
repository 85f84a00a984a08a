#pragma once
// Printing a bug report on a printer the user picks: the report in 8-point Courier New
// with fixed margins, and the screenshot, when given, on a page of its own.

#include <windows.h>

#include <memory>
#include <string_view>

namespace palvetta {

class ISWSettings;
class IWzBitmap;

// The printer's device context, owned by the caller, or null when no printer was picked.
using TPrinterChoice = HDC (*)(HWND parent);

// The system's print dialog (owned by parent) on the default printer, without page
// ranges, selection, print to file or network button.
HDC AskForPrinter(HWND parent);

// Prints the report and the screenshot (may be null). False when the loader is busy (with
// a beep: the print dialog would need it), when no printer was picked or when the print
// job could not be started. The document is named after the print button's caption of
// the settings; without settings, those of the calling module.
bool PrintReport(std::u16string_view report, const std::shared_ptr<IWzBitmap>& screenshot, HWND parent,
                 ISWSettings* settings, TPrinterChoice choosePrinter = &AskForPrinter);

}  // namespace palvetta
