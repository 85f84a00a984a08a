#pragma once
// A printer in the test's Wine prefix that needs no print system of the machine: Wine's
// PostScript driver with a small A4 description, printing into a file.

#include <windows.h>

#include <filesystem>
#include <string>

namespace palvetta {

class TPostScriptTestPrinter {
 public:
  // Installs the driver and the printer of the name, whose port is the file of the Unix
  // path (Wine copies each finished job there). Raises std::runtime_error.
  TPostScriptTestPrinter(std::wstring name, const std::string& unixOutputFile);
  ~TPostScriptTestPrinter();
  TPostScriptTestPrinter(const TPostScriptTestPrinter&) = delete;
  TPostScriptTestPrinter& operator=(const TPostScriptTestPrinter&) = delete;

  const std::wstring& Name() const { return FName; }
  // A device context of the printer, owned by the caller; null when none can be made.
  HDC NewDeviceContext() const;
  // Makes it the default printer, the one the print dialog offers.
  void MakeDefault() const;

 private:
  std::wstring FName;
};

// The number of "%%Page:" comments of the PostScript text.
int PostScriptPageCount(const std::string& postScript);

}  // namespace palvetta
