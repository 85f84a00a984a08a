// Printing reports for real on Wine's PostScript driver: a printer set up in the test's
// prefix writes each job into a file kept in the build folder (printouts/), whose page
// comments count the pages.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "crash/delivery/win/report_print.h"
#include "crash/screenshot/win/wz_bitmap.h"
#include "crash/settings/win/module_settings.h"
#include "support/postscript_printer.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;

const std::string kPrintouts = PALVETTA_PRINTOUTS;  // a Unix path

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A screenshot of the size in two colours, the left half red.
std::shared_ptr<IWzBitmap> Screenshot(int width, int height) {
  const std::shared_ptr<TIWzBitmap> bitmap = TIWzBitmap::Create(width, height);
  const RECT left{0, 0, width / 2, height}, right{width / 2, 0, width, height};
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(bitmap->DC(), &left, red);
  FillRect(bitmap->DC(), &right, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DeleteObject(red);
  GdiFlush();
  return bitmap;
}

// Where Wine's PostScript driver puts a picture: "x y translate" and "w h scale" right
// before the image dictionary, in device units of the page.
struct TPictureBox {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

TPictureBox PictureBox(const std::string& postScript) {
  TPictureBox box;
  const size_t image = postScript.find("/ImageType 1");
  const size_t scale = postScript.rfind(" scale", image);
  const size_t translate = postScript.rfind(" translate", scale);
  if (image == std::string::npos || scale == std::string::npos || translate == std::string::npos) return box;
  const size_t translateLine = postScript.rfind('\n', translate) + 1;
  std::istringstream(postScript.substr(translateLine, scale - translateLine)) >> box.X >> box.Y;
  std::istringstream(postScript.substr(postScript.find('\n', translate) + 1)) >> box.Width >> box.Height;
  return box;
}

std::u16string NumberedLines(int count) {
  std::u16string report;
  for (int line = 1; line <= count; ++line) {
    const std::string text = "line " + std::to_string(line) + " of the report";
    report.append(text.begin(), text.end()).append(u"\r\n");
  }
  return report;
}

class ReportPrint : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("Z:" + kPrintouts);
    fs::remove(Output());
    FPrinter = std::make_unique<TPostScriptTestPrinter>(L"Palvetta Test Printer", OutputUnixPath());
    gPrinter = FPrinter.get();
  }
  void TearDown() override { gPrinter = nullptr; }

  std::string OutputName() const {
    return testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".ps");
  }
  std::string OutputUnixPath() const { return kPrintouts + "/" + OutputName(); }
  fs::path Output() const { return fs::path("Z:" + kPrintouts) / OutputName(); }
  int PrintedPages() const { return PostScriptPageCount(FileBytes(Output())); }

  static HDC TestPrinter(HWND) { return gPrinter->NewDeviceContext(); }

  std::shared_ptr<TISWSettings> FSettings = MainModuleSettings(0);
  std::unique_ptr<TPostScriptTestPrinter> FPrinter;
  static inline TPostScriptTestPrinter* gPrinter = nullptr;
};

TEST_F(ReportPrint, TheReportAndTheScreenshotArePrintedOnPagesOfTheirOwn) {
  ASSERT_TRUE(PrintReport(u"date/time : today\r\n\r\nexception : access violation", Screenshot(640, 400), nullptr,
                          FSettings.get(), &TestPrinter));
  const std::string postScript = FileBytes(Output());
  EXPECT_EQ(PostScriptPageCount(postScript), 2);
  EXPECT_NE(postScript.find("%%Title: print bug report"), std::string::npos);  // the print button's caption
}

TEST_F(ReportPrint, TheScreenshotFitsThePageInWidthAndInHeight) {
  const HDC printer = TestPrinter(nullptr);
  const int pageWidth = GetDeviceCaps(printer, HORZRES), pageHeight = GetDeviceCaps(printer, VERTRES);
  const double unitsPerCmX = pageWidth * 10.0 / GetDeviceCaps(printer, HORZSIZE);
  const double unitsPerCmY = pageHeight * 10.0 / GetDeviceCaps(printer, VERTSIZE);
  const int left = static_cast<int>(std::lround(unitsPerCmX)) * 2 - GetDeviceCaps(printer, PHYSICALOFFSETX);
  const int top = static_cast<int>(std::lround(unitsPerCmY)) - GetDeviceCaps(printer, PHYSICALOFFSETY);
  DeleteDC(printer);
  const int roomX = pageWidth - 2 * left;
  const int bottom = pageHeight - 2 * top;  // where the text column ends
  // Wide screens fill the width less the left margin on both sides; an upright one ends
  // where the text column does.
  for (const auto& [width, height] : {std::pair{640, 400}, std::pair{1920, 1080}, std::pair{400, 1600}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    ASSERT_TRUE(PrintReport(u"report", Screenshot(width, height), nullptr, FSettings.get(), &TestPrinter));
    const TPictureBox box = PictureBox(FileBytes(Output()));
    EXPECT_EQ(box.X, left);
    EXPECT_EQ(box.Y, left + 80);
    EXPECT_LE(box.Width, roomX);
    EXPECT_LE(box.Y + box.Height, bottom);
    EXPECT_TRUE(box.Width >= roomX - 1 || box.Y + box.Height >= bottom - 1);  // as large as fits
    EXPECT_NEAR(static_cast<double>(box.Width) / box.Height, static_cast<double>(width) / height, 0.01);
  }
}

TEST_F(ReportPrint, ALongReportGoesOnOverSeveralPages) {
  ASSERT_TRUE(PrintReport(NumberedLines(300), nullptr, nullptr, FSettings.get(), &TestPrinter));
  // 8-point lines on A4 with a 1 cm margin: about 80 to 100 lines a page.
  EXPECT_GE(PrintedPages(), 3);
  EXPECT_LE(PrintedPages(), 4);
}

HDC NoPrinterPicked(HWND) { return nullptr; }
HDC NoPrinterAtAll(HWND) { return CreateCompatibleDC(nullptr); }  // a job cannot start on it

TEST_F(ReportPrint, NoPrinterOrAJobThatCannotStartGivesFalse) {
  for (const TPrinterChoice choice : {&NoPrinterPicked, &NoPrinterAtAll})
    EXPECT_FALSE(PrintReport(u"report", Screenshot(64, 64), nullptr, FSettings.get(), choice));
}

// Presses OK in the print dialog of this process once it shows.
class TDialogConfirmer {
 public:
  TDialogConfirmer()
      : FThread([this] {
          for (int tries = 0; tries < 200 && !FDone; ++tries) {
            if (const HWND dialog = FindDialog()) {
              PostMessageW(dialog, WM_COMMAND, IDOK, 0);
              FPressed = true;
              return;
            }
            Sleep(50);
          }
        }) {}
  ~TDialogConfirmer() {
    FDone = true;
    FThread.join();
  }
  bool Pressed() const { return FPressed; }

 private:
  static HWND FindDialog() {
    struct TSearch {
      HWND Found = nullptr;
    } search;
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
          DWORD process = 0;
          GetWindowThreadProcessId(window, &process);
          wchar_t className[16] = {};
          GetClassNameW(window, className, 16);
          if (process != GetCurrentProcessId() || wcscmp(className, L"#32770") != 0 || !IsWindowVisible(window))
            return TRUE;
          reinterpret_cast<TSearch*>(param)->Found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
  }

  std::atomic<bool> FDone{false};
  std::atomic<bool> FPressed{false};
  std::thread FThread;
};

TEST_F(ReportPrint, ThePrintDialogOffersTheDefaultPrinter) {
  FPrinter->MakeDefault();
  bool printed = false;
  {
    const TDialogConfirmer confirmer;
    printed = PrintReport(u"printed through the dialog", nullptr, nullptr, FSettings.get());
    EXPECT_TRUE(confirmer.Pressed());
  }
  EXPECT_TRUE(printed);
  EXPECT_EQ(PrintedPages(), 1);
}

}  // namespace
}  // namespace palvetta
