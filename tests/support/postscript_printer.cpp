/*
 * Installs a PostScript printer driver from a description written to a temporary file, then adds a
 * local printer for that driver whose port is an output file; the destructor removes the printer
 * again. The constructor first deletes any printer of the same name, so each run starts from a
 * fresh printer. Device contexts and the default printer are then reached through the printer's
 * name. PostScriptPageCount counts the page comments in the file the jobs produce.
 */
#include "support/postscript_printer.h"

#include <winspool.h>

#include <fstream>
#include <stdexcept>

#include "support/temp_folder.h"

namespace palvetta {

namespace {

// The driver and each printer made here refer to the driver by this name.
constexpr wchar_t kDriverName[] = L"Palvetta Test PostScript";

// Just what Wine's PostScript driver reads: A4 with a quarter-inch edge at 300 dpi.
constexpr char kPrinterDescription[] = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PALTEST.PPD"
*Manufacturer: "Palvetta"
*Product: "(Palvetta Test PostScript)"
*ModelName: "Palvetta Test PostScript"
*ShortNickName: "Palvetta Test PostScript"
*NickName: "Palvetta Test PostScript"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*DefaultResolution: 300dpi
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 18 577 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
)ppd";

void InstallDriver() {
  // The folder, and the description inside it, lasts only until the driver is added.
  const e2e::TTempFolder folder;
  const std::filesystem::path description = folder.Path() / L"paltest.ppd";
  // Binary mode writes the description's line breaks as single LF bytes.
  std::ofstream(description, std::ios::binary) << kPrinterDescription;
  std::wstring dataFile = description.wstring();
  DRIVER_INFO_3W driver{};
  driver.cVersion = 3;
  driver.pName = const_cast<wchar_t*>(kDriverName);
  driver.pDriverPath = const_cast<wchar_t*>(L"wineps.drv");
  driver.pConfigFile = const_cast<wchar_t*>(L"wineps.drv");
  driver.pDataFile = dataFile.data();
  driver.pDefaultDataType = const_cast<wchar_t*>(L"RAW");
  // The description is copied into the driver folder, so the temporary one may go.
  if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver),
                           APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY))
    throw std::runtime_error("AddPrinterDriverExW failed: " + std::to_string(GetLastError()));
}

void DeletePrinterNamed(const std::wstring& name) {
  PRINTER_DEFAULTSW access{};
  access.DesiredAccess = PRINTER_ALL_ACCESS;
  HANDLE printer = nullptr;
  // A printer that does not exist, or cannot be opened, is left alone without an error.
  if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, &access)) return;
  DeletePrinter(printer);
  ClosePrinter(printer);
}

}  // namespace

TPostScriptTestPrinter::TPostScriptTestPrinter(std::wstring name, const std::string& unixOutputFile)
    : FName(std::move(name)) {
  InstallDriver();
  DeletePrinterNamed(FName);  // one an interrupted run left, perhaps with another port
  // Each byte of the path becomes one wide character, so "/tmp/out.ps" keeps its 11 characters.
  std::wstring port(unixOutputFile.begin(), unixOutputFile.end());
  PRINTER_INFO_2W info{};
  info.pPrinterName = FName.data();
  info.pPortName = port.data();
  info.pDriverName = const_cast<wchar_t*>(kDriverName);
  info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
  info.pDatatype = const_cast<wchar_t*>(L"RAW");
  info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
  // The printer handle is closed at once; later calls reach the printer again by its name.
  if (!printer) throw std::runtime_error("AddPrinterW failed: " + std::to_string(GetLastError()));
  ClosePrinter(printer);
}

TPostScriptTestPrinter::~TPostScriptTestPrinter() { DeletePrinterNamed(FName); }

// On success the caller releases the context with DeleteDC; a null result means no context was
// made.
HDC TPostScriptTestPrinter::NewDeviceContext() const { return CreateDCW(nullptr, FName.c_str(), nullptr, nullptr); }

void TPostScriptTestPrinter::MakeDefault() const {
  if (!SetDefaultPrinterW(FName.c_str()))
    throw std::runtime_error("SetDefaultPrinterW failed: " + std::to_string(GetLastError()));
}

int PostScriptPageCount(const std::string& postScript) {
  int pages = 0;
  // Only a "%%Page:" at the start of the text or right after a CR or LF counts, so "x %%Page:
  // 1\n%%Page: 2" gives 1.
  for (size_t at = postScript.find("%%Page:"); at != std::string::npos; at = postScript.find("%%Page:", at + 1))
    if (at == 0 || postScript[at - 1] == '\n' || postScript[at - 1] == '\r') ++pages;
  return pages;
}

}  // namespace palvetta
