/*
 * Tests a painter that answers Windows colour and erase messages for the windows it serves, and
 * the PNG encoder used to save screenshots. A plain window hands each message to the painter first
 * and falls back to default handling when the painter returns no value. Tests switch themes by
 * table row and read back the brushes, device-context colours, list-view colours and status-bar
 * theme changes that result. The dialog tests post one task per theme once the dialog is shown,
 * capture its client area after each switch and check pixel colours or text contrast. A fresh
 * painter is shared by all windows within one test.
 */
#include "gui/win/theme_painter.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/win/dialog.h"
#include "gui/win/gdi_text_measurer.h"
#include "support/contrast_patch.h"
#include "support/png_file.h"
#include "support/sample_dialogs.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

// Reads four bytes from `at` as a big-endian value, the byte order PNG uses for lengths, CRCs and
// header sizes; bytes 00 00 00 0D give 13, and `at` throws if fewer than four bytes remain.
uint32_t ReadBigEndian(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // The cast to uint8_t keeps a signed char such as 0x89 from filling the high bits with ones.
    value = (value << 8) | static_cast<uint8_t>(bytes.at(at + i));
  }
  return value;
}

TEST(PngFileTest, RowsComeBackFromTheChunks) {
  TRgbImage image;
  image.Width = 3;
  image.Height = 2;
  // Three bytes per pixel: row 0 is red, green, blue and row 1 holds three mixed colours, 18 bytes
  // for 3 by 2.
  image.Pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  const std::string png = EncodePng(image);
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  // Walk the chunks: each CRC covers type and data.
  std::vector<std::string> types;
  std::string header;
  std::string packed;
  // A chunk is 4 length bytes, 4 type bytes, the data and 4 CRC bytes, so the next chunk starts 12
  // + length further on.
  for (std::size_t at = 8; at < png.size();) {
    const uint32_t length = ReadBigEndian(png, at);
    const std::string typed = png.substr(at + 4, 4 + length);
    EXPECT_EQ(ReadBigEndian(png, at + 8 + length),
              crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                    static_cast<uInt>(typed.size())))
        << typed.substr(0, 4);
    types.push_back(typed.substr(0, 4));
    if (types.back() == "IHDR") header = typed.substr(4);
    // IDAT data is joined because the compressed stream may be split over several IDAT chunks.
    if (types.back() == "IDAT") packed += typed.substr(4);
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(ReadBigEndian(header, 0), 3u);
  EXPECT_EQ(ReadBigEndian(header, 4), 2u);
  // After width and height come bit depth 8, colour type 2 (RGB) and zero compression, filter and
  // interlace.
  EXPECT_EQ(header.substr(8), std::string("\x08\x02\x00\x00\x00", 5));

  // Each row unpacks to one filter byte plus 3 pixels of 3 bytes, 10 bytes, so two rows give 20;
  // filling with 0x7f keeps unwritten bytes from passing as a zero filter byte.
  std::string raw(2 * (1 + 9), '\x7f');
  uLongf rawSize = static_cast<uLongf>(raw.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                       reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())),
            Z_OK);
  // The stream must fill all 20 bytes, not a shorter prefix.
  ASSERT_EQ(rawSize, raw.size());
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(raw[y * 10], '\0') << "row " << y << " has no filter";
    EXPECT_EQ(raw.substr(y * 10 + 1, 9),
              std::string(reinterpret_cast<const char*>(image.Pixels.data()) + y * 9, 9));
  }
  // Pixel (2, 1) starts at byte 9 + 2 * 3 = 15 of the pixel data, which holds 70, 80, 90.
  EXPECT_EQ(image.At(2, 1), RGB(70, 80, 90));

  // With 17 bytes the buffer no longer matches 3 * 2 * 3, so encoding must be refused.
  image.Pixels.pop_back();
  EXPECT_THROW(EncodePng(image), std::invalid_argument);
}

// A window that asks the painter about its messages first, as a form does.
class TPlainWindow : public TWindow {
 public:
  // The painter is held by reference and must outlive the window, which is created right here.
  explicit TPlainWindow(TThemePainter& painter) : FPainter(painter) {
    TWindowArgs args;
    args.Title = "Plain";
    args.Pos = {40, 40, 300, 200};
    Create(args);
  }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A value from Paint means the painter handled the message, and that value goes back to
    // Windows unchanged.
    if (const auto painted = FPainter.Paint(Handle(), message, wParam, lParam)) return *painted;
    return TWindow::HandleMessage(message, wParam, lParam);
  }

 private:
  TThemePainter& FPainter;
};

// Reads the colour of the brush a WM_CTLCOLOR* answer returns; if GetObjectW fails, the zeroed
// struct yields black.
COLORREF BrushColor(LRESULT brush) {
  LOGBRUSH info = {};
  GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof(info), &info);
  return info.lbColor;
}

class ThemePainterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(InitTestControls());
  }

  TThemePainter Painter;
};

TEST_F(ThemePainterTest, AnswersTheColourMessagesFromThePalette) {
  TPlainWindow window(Painter);
  TControlArgs args;
  args.Parent = window.Handle();
  args.Pos = {5, 5, 50, 20};
  // This control goes in as lParam so the painter can see a disabled control and choose the
  // disabled text colour.
  const HWND disabled = CreateControl(args);
  EnableWindow(disabled, FALSE);
  // A memory DC takes the painter's SetBkColor and SetTextColor calls so the test can read them
  // back.
  const HDC dc = CreateCompatibleDC(nullptr);

  // Until a theme with its own colours is chosen, Windows answers.
  EXPECT_TRUE(Painter.UsesSystemColors());
  EXPECT_FALSE(Painter.Paint(window.Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0));
  // Even an unanswered Paint call registers the window with the painter.
  EXPECT_TRUE(Painter.IsRegistered(window.Handle()));

  ASSERT_TRUE(Painter.SwitchTo(*FindThemeRow("Obsidian")));
  const TPalette& palette = FindThemePalette("Obsidian")->Colors;
  const struct {
    UINT message;
    HWND control;
    TRgb background;
    TRgb text;
  } cases[] = {
      {WM_CTLCOLORDLG, nullptr, palette.Window, palette.Text},
      {WM_CTLCOLORSTATIC, nullptr, palette.Window, palette.Text},
      {WM_CTLCOLORSTATIC, disabled, palette.Window, palette.DisabledText},
      {WM_CTLCOLOREDIT, nullptr, palette.Control, palette.Text},
      {WM_CTLCOLOREDIT, disabled, palette.Control, palette.DisabledText},
      {WM_CTLCOLORLISTBOX, nullptr, palette.Control, palette.Text},
      {WM_CTLCOLORBTN, nullptr, palette.Window, palette.Text},
  };
  // Each case checks three things: the returned brush, the DC background and the DC text colour; a
  // null control means an enabled one.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "message 0x" << std::hex << c.message << " disabled "
                                    << (c.control != nullptr));
    const auto result = Painter.Paint(window.Handle(), c.message, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(c.control));
    ASSERT_TRUE(result);
    EXPECT_EQ(BrushColor(*result), ToColorRef(c.background));
    EXPECT_EQ(GetBkColor(dc), ToColorRef(c.background));
    EXPECT_EQ(GetTextColor(dc), ToColorRef(c.text));
  }
  // With its own palette the painter erases the background itself and answers 1, but leaves
  // WM_PAINT to the window.
  EXPECT_EQ(Painter.Paint(window.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0),
            std::optional<LRESULT>(1));
  EXPECT_FALSE(Painter.Paint(window.Handle(), WM_PAINT, 0, 0));

  // Back to the system colours: Windows answers again.
  ASSERT_TRUE(Painter.SwitchTo(*FindThemeRow("Default")));
  EXPECT_FALSE(Painter.Paint(window.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0));
  // Under Default the window colour reported is the system button face.
  EXPECT_EQ(Painter.WindowColor(), GetSysColor(COLOR_BTNFACE));
  DeleteDC(dc);

  window.Destroy();
  // Destroying the window drops its registration, checked against the now stale handle.
  EXPECT_FALSE(Painter.IsRegistered(window.Handle()));
}

TEST_F(ThemePainterTest, AFailedSwitchKeepsTheOldColours) {
  ASSERT_TRUE(Painter.SwitchTo(*FindThemeRow("Carbon")));
  const COLORREF window = Painter.WindowColor();
  const COLORREF control = Painter.ControlColor();
  // An unknown theme and style row fails, and the Carbon palette and non-system mode stay in
  // place.
  EXPECT_FALSE(Painter.SwitchTo({"No Such Theme", "No Such Style"}));
  EXPECT_FALSE(Painter.UsesSystemColors());
  EXPECT_EQ(Painter.WindowColor(), window);
  EXPECT_EQ(Painter.ControlColor(), control);
  EXPECT_EQ(window, ToColorRef(FindThemePalette("Carbon")->Colors.Window));
}

TEST_F(ThemePainterTest, ListViewsTakeTheControlColours) {
  TPlainWindow window(Painter);
  TControlArgs args;
  args.Parent = window.Handle();
  args.ClassName = WC_LISTVIEWW;
  args.Style = LVS_REPORT;
  args.Pos = {5, 5, 200, 100};
  const HWND list = CreateControl(args);
  // SwitchTo recolours list views in registered windows, so the window is registered before the
  // first switch.
  Painter.Register(window.Handle());
  for (const char* theme : {"Cyan Night", "Light", "Default"}) {
    SCOPED_TRACE(theme);
    ASSERT_TRUE(Painter.SwitchTo(*FindThemeRow(theme)));
    // All three list-view colours must follow each switch, including the return to Default.
    EXPECT_EQ(ListView_GetBkColor(list), Painter.ControlColor());
    EXPECT_EQ(ListView_GetTextBkColor(list), Painter.ControlColor());
    EXPECT_EQ(ListView_GetTextColor(list), Painter.TextColor());
  }
}

// A status bar drops its visual styles while it has a colour of its own and takes them
// up again with the system's colours; each change of its theme data makes Wine load the
// bar's theme anew, so a colour that stays leaves the theme alone.
TEST_F(ThemePainterTest, AStatusBarChangesItsVisualStylesOnlyWithItsOwnColour) {
  TPlainWindow window(Painter);
  TControlArgs args;
  args.Parent = window.Handle();
  args.ClassName = STATUSCLASSNAMEW;
  const HWND status = CreateControl(args);
  int themeChanges = 0;
  // A lambda with no captures converts to SUBCLASSPROC, so the counter is reached through the
  // reference data pointer.
  const SUBCLASSPROC countThemeChanges = [](HWND bar, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR count) {
    if (message == WM_THEMECHANGED) ++*reinterpret_cast<int*>(count);
    return DefSubclassProc(bar, message, wParam, lParam);
  };
  ASSERT_TRUE(SetWindowSubclass(status, countThemeChanges, 1,
                                reinterpret_cast<DWORD_PTR>(&themeChanges)));
  Painter.Register(window.Handle());
  ShowWindow(window.Handle(), SW_SHOWNA);
  EXPECT_EQ(themeChanges, 0) << "the system's colours, as the bar started";
  // (Dropping the styles is not checked: Wine refuses the empty theme name.)
  const struct {
    const char* Theme;
    int Changes;  // of its theme data; -1: not checked
  } steps[] = {{"Default", 0}, {"Light", -1}, {"Light", 0}, {"Cyan Night", 1}, {"Default", 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Theme);
    // Reset before each switch so the count covers only that step.
    themeChanges = 0;
    ASSERT_TRUE(Painter.SwitchTo(*FindThemeRow(step.Theme)));
    if (step.Changes >= 0) {
      EXPECT_EQ(themeChanges, step.Changes);
    }
  }
  RemoveWindowSubclass(status, countThemeChanges, 1);
}

// A point inside the control's client area, away from the caret and text at its left.
POINT InsideOf(HWND control, HWND dialog) {
  RECT client = {};
  GetClientRect(control, &client);
  // Three pixels in from the right edge and halfway down, then mapped into the dialog's client
  // coordinates, which the capture uses.
  POINT point = {client.right - 3, client.bottom / 2};
  MapWindowPoints(control, dialog, &point, 1);
  return point;
}

struct TThemeShot {
  std::string Theme;
  COLORREF Background;
  COLORREF EditInterior;
};

TEST_F(ThemePainterTest, EveryThemePaintsTheDialog) {
  const std::filesystem::path folder = ScreenshotFolder();
  TDialogOptions options{"Parameter", 9, {}};
  options.Environment.ThemePainter = &Painter;
  TDialog dialog(ParameterDialog(), options);
  std::vector<TThemeShot> shots;
  // Each shot is saved as a PNG and records pixel (2, 2) as the dialog background and one pixel
  // inside the name edit.
  auto shoot = [&](const std::string& theme) {
    const TRgbImage image = CaptureClient(dialog.Handle());
    ASSERT_GT(image.Width, 0);
    WritePngFile(folder / ("dialog-" + theme + ".png"), image);
    const POINT edit = InsideOf(dialog.Control("edtName"), dialog.Handle());
    shots.push_back({theme, image.At(2, 2), image.At(edit.x, edit.y)});
  };
  // Tasks are posted in order from OnShown, so each theme, then the failed switch, then Cancel run
  // one after another in the modal loop.
  dialog.OnShown = [&](TDialog&) {
    for (const TThemeRow& row : ThemeTable) {
      // The row is copied into the task because the loop variable is gone by the time the task
      // runs.
      dialog.Post([&, row] {
        ASSERT_TRUE(Painter.SwitchTo(row)) << row.DisplayName;
        shoot(std::string(row.DisplayName));
      });
    }
    // A failing switch leaves the last theme's colours on screen.
    dialog.Post([&] {
      EXPECT_FALSE(Painter.SwitchTo({"No Such Theme", "No Such Style"}));
      // The redraw makes the capture show what a fresh repaint produces after the failed switch.
      RedrawWindow(dialog.Handle(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      shoot("failed-switch");
    });
    dialog.Post([&] { dialog.Cancel(); });
  };
  dialog.ShowModal(nullptr);

  // One shot per theme table row plus the failed-switch shot.
  ASSERT_EQ(shots.size(), ThemeTable.size() + 1);
  for (std::size_t i = 0; i < ThemeTable.size(); ++i) {
    const TThemePalette& palette = ThemePaletteAt(static_cast<int>(i));
    SCOPED_TRACE(shots[i].Theme);
    // Themes using system colours must show button face behind the dialog and window colour inside
    // the edit.
    if (palette.UsesSystemColors) {
      EXPECT_EQ(shots[i].Background, GetSysColor(COLOR_BTNFACE));
      EXPECT_EQ(shots[i].EditInterior, GetSysColor(COLOR_WINDOW));
    } else {
      EXPECT_EQ(shots[i].Background, ToColorRef(palette.Colors.Window));
      EXPECT_EQ(shots[i].EditInterior, ToColorRef(palette.Colors.Control));
    }
  }
  // The failed switch must leave exactly the colours of the last theme in the table on screen.
  const TThemeShot& last = shots[ThemeTable.size() - 1];
  EXPECT_EQ(shots.back().Background, last.Background);
  EXPECT_EQ(shots.back().EditInterior, last.EditInterior);
}


// The controls whose text Windows draws in colours of its own choosing, each in a dialog
// painted in every theme: whatever the theme, their text must stand out from its ground.
TLayoutNode ControlsDialog() {
  return Dialog({GroupBox("grpRunAs", "Run as user",
                          {Check("cbxAsk", "Ask for password"), Radio("rbLast", "Last day")}),
                 Row({DatePicker("dtpStart"), TimePicker("tedStart")}),
                 Pages("pgcPages", {Page("Timings", {Label("lblOnPage", "On the page")}),
                                    Page("Settings", {})}),
                 Grid("vstGrid", {"Name", "Value"}, 3)});
}

// Where each control shows its text, in the dialog's client coordinates.
struct TTextArea {
  const char* What;
  std::function<RECT(TDialog&)> Area;
};

// The control's client rectangle, passed to InWindow with the dialog so it lines up with a dialog
// capture.
RECT ClientOf(TDialog& dialog, const char* name) {
  RECT client = {};
  GetClientRect(dialog.Control(name), &client);
  return InWindow(dialog.Control(name), dialog.Handle(), client);
}

// A picker's field, left of its drop-down button or spin buttons.
RECT PickerField(TDialog& dialog, const char* name) {
  RECT area = ClientOf(dialog, name);
  InflateRect(&area, -2, -2);
  // Cuts off the button strip, taken as a vertical scroll bar's width plus 2 pixels.
  area.right -= GetSystemMetrics(SM_CXVSCROLL) + 2;
  return area;
}

const TTextArea kTextAreas[] = {
    {"group box caption",
     [](TDialog& d) {
       RECT area = ClientOf(d, "grpRunAs");
       const TGdiTextMeasurer measurer(d.Font());
       // The caption starts a few pixels into the frame's top line.
       area.left += 9;
       // The caption spans its measured text width less 2 pixels and one line of height.
       area.right = area.left + measurer.TextWidth("Run as user") - 2;
       area.bottom = area.top + measurer.LineHeight();
       return area;
     }},
    {"check box caption",
     [](TDialog& d) {
       RECT area = ClientOf(d, "cbxAsk");
       // Skips 18 pixels of box or circle so only the caption text is sampled.
       area.left += 18;
       return area;
     }},
    {"radio button caption",
     [](TDialog& d) {
       RECT area = ClientOf(d, "rbLast");
       area.left += 18;
       return area;
     }},
    {"date picker", [](TDialog& d) { return PickerField(d, "dtpStart"); }},
    {"time picker", [](TDialog& d) { return PickerField(d, "tedStart"); }},
    {"tab header",
     [](TDialog& d) {
       RECT area = {};
       // Item 1 is the second tab, Settings, which is not the selected page.
       TabCtrl_GetItemRect(d.Control("pgcPages"), 1, &area);
       InflateRect(&area, -3, -3);
       return InWindow(d.Control("pgcPages"), d.Handle(), area);
     }},
    {"grid header",
     [](TDialog& d) {
       const HWND header = ListView_GetHeader(d.Control("vstGrid"));
       RECT area = {};
       Header_GetItemRect(header, 0, &area);
       InflateRect(&area, -1, -1);
       return InWindow(header, d.Handle(), area);
     }},
    {"grid cell",
     [](TDialog& d) {
       RECT area = {};
       // Row 0, subitem 1 is the cell holding "Beta".
       ListView_GetSubItemRect(d.Control("vstGrid"), 0, 1, LVIR_LABEL, &area);
       return InWindow(d.Control("vstGrid"), d.Handle(), area);
     }},
};

TEST_F(ThemePainterTest, EveryThemeKeepsTheTextOfTheDialogControlsReadable) {
  TDialogOptions options{"Controls", 9, {}};
  options.Environment.ThemePainter = &Painter;
  TDialog dialog(ControlsDialog(), options);
  // One row gives the grid a cell with text to sample.
  dialog.SetRows("vstGrid", {{"Alpha", "Beta"}});
  dialog.OnShown = [&](TDialog&) {
    for (const TThemeRow& row : ThemeTable) {
      dialog.Post([&, row] {
        ASSERT_TRUE(Painter.SwitchTo(row)) << row.DisplayName;
        // Focus goes to the OK button, which is not among the sampled areas.
        SetFocus(dialog.Control("btnOK"));
        RedrawWindow(dialog.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const TRgbImage shot = CaptureClient(dialog.Handle());
        WritePngFile(ScreenshotFolder() / ("dialog-controls-" + std::string(row.DisplayName) + ".png"),
                     shot);
        for (const TTextArea& text : kTextAreas) {
          // Each area is re-measured after the switch and read from this theme's capture; Describe
          // explains a patch that falls short.
          const TPatch patch = ReadPatch(shot, text.Area(dialog));
          EXPECT_GE(patch.Contrast(), 4.5)
              << row.DisplayName << ", " << text.What << ": " << Describe(patch);
        }
      });
    }
    dialog.Post([&] { dialog.Cancel(); });
  };
  dialog.ShowModal(nullptr);
}

}  // namespace
}  // namespace palvetta
