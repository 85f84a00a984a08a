/*
 * Drives the settings dialog and the open-window list the way a user does, and checks the results.
 * The fixture builds an appearance over a theme painter and a set of open windows, plus an
 * in-memory settings store, and hands these to each settings form. Each test gets control through
 * the form's OnShown hook. From there it posts combo selections and their notifications into the
 * dialog's own message loop, then posts its checks and an OK or Cancel. After Execute returns, the
 * test asserts on the appearance, the other open dialogs and the store.
 */
#include "app/win/settings_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/theme_palettes.h"
#include "gui/win/open_windows.h"
#include "gui/win/theme_painter.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

// A second, unrelated dialog with one labelled edit field; tests use it to see whether font and
// theme changes reach windows other than the settings dialog.
TLayoutNode OtherDescription() { return Dialog({LabelAbove("Name:", Edit("edtName", 20))}); }

// Carrying the environment in the options is what puts the dialog into that environment's
// open-window list; OpenWindowsTest builds one without it and shows it is left out.
TDialogOptions OtherOptions(const TFormEnvironment& environment) {
  TDialogOptions options;
  options.Title = "Other";
  options.Environment = environment;
  return options;
}

// Converts the theme palette's Window colour to a COLORREF so it can be compared with what the
// painter reports.
COLORREF WindowColorOf(std::string_view theme) {
  return ToColorRef(FindThemePalette(theme)->Colors.Window);
}

// Picks an entry of a combo the way a user does: the selection moves, then the
// combo's parent hears about it after the current message.
void Choose(TDialog& dialog, std::string_view combo, int index) {
  const HWND control = dialog.Control(combo);
  // The control handle is captured by value when Choose is called, while the dialog is captured by
  // reference and so must still exist when the posted turn runs.
  dialog.Post([&dialog, control, index] {
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Posting rather than sending gives the notification a turn of its own behind the selection,
    // so its handler runs the same way it does for a real click.
    PostMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
  });
}

// Runs the action once the changes of the Choose calls made before have been
// applied: the first turn comes after the selections moved, the second after
// the notifications, the third after the changes they queued.
void AfterChanges(TDialog& dialog, std::function<void()> action) {
  // Three nested posts make three turns. Each Choose turn queued before this call runs ahead of
  // the first turn, and the notifications those turns post run ahead of the second. The changes
  // the notifications queue run ahead of the action in the third.
  dialog.Post([&dialog, action = std::move(action)]() mutable {
    dialog.Post(
        [&dialog, action = std::move(action)]() mutable { dialog.Post(std::move(action)); });
  });
}

// The row's offset in ThemeTable is also its combo index, because the combo lists the table in
// order, as the first test checks.
int ThemeIndex(std::string_view name) {
  return static_cast<int>(FindThemeRow(name) - ThemeTable.data());
}

// Environment and Appearance refer to Painter and OpenWindows. They are declared after them, so
// they are built after them and destroyed before them.
class SettingsDialogTest : public ::testing::Test {
 protected:
  // Registers the common controls once for the whole suite, before any dialog is created.
  static void SetUpTestSuite() {
    ASSERT_TRUE(InitTestControls());
  }
  TThemePainter Painter;
  TOpenWindows OpenWindows;
  TFormEnvironment Environment{"", &Painter, &OpenWindows};
  TAppearance Appearance{Painter, OpenWindows};
  TMemorySettingsStore Store;
  TOwnerWindow Owner;
};

TEST_F(SettingsDialogTest, ListsTheThemesAndSizesWithTheCurrentOnesSelected) {
  const struct {
    std::string theme;
    int size;
  } cases[] = {{"Default", 8}, {"Modern", 9}, {"Carbon", 11}, {"Windows 10 Slate Gray", 12}};
  TStrings themes;
  // The expected theme list is every ThemeTable display name, in table order.
  for (const auto& row : ThemeTable) themes.emplace_back(row.DisplayName);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    ASSERT_TRUE(Appearance.ApplyTheme(c.theme));
    // Set before the form is built so the dialog has to pick up these current values when it fills
    // its lists.
    Appearance.SetFontSize(c.size);
    TfrmSettings settings(Environment);
    TDialog& form = settings.Form();
    bool shown = false;
    form.OnShown = [&](TDialog& d) {
      shown = true;
      EXPECT_EQ(WindowText(d.Handle()), "Settings");
      EXPECT_EQ(d.Entries("cmbTheme"), themes);
      EXPECT_EQ(d.Entries("cmbFontSize"), (TStrings{"8", "9 (default)", "10", "11", "12"}));
      EXPECT_EQ(d.Index("cmbTheme"), ThemeIndex(c.theme));
      EXPECT_EQ(d.Text("cmbTheme"), c.theme);
      EXPECT_EQ(d.Index("cmbFontSize"), c.size - 8);
      EXPECT_EQ(WindowText(d.Control("lblTheme")), "Color theme:");
      EXPECT_EQ(WindowText(d.Control("lblFontSize")), "Font size:");
      EXPECT_EQ(WindowText(d.Control("lblNote")),
                "Changes show at once. With a larger font size, every window "
                "grows with its "
                "text.");
      // Cancel is posted, not called here, so the dialog finishes showing before it is closed.
      d.Post([&d] { d.Cancel(); });
    };
    // Execute reports false when the dialog is cancelled.
    EXPECT_FALSE(settings.Execute(Appearance, Store, Owner.Handle()));
    EXPECT_TRUE(shown);
    // Filling the lists changed nothing.
    EXPECT_EQ(Appearance.GetCurrentTheme(), c.theme);
    EXPECT_EQ(Appearance.GetFontSize(), c.size);
  }
}

// Clicked open, the theme list shows sixteen of its entries and scrolls to the others.
TEST_F(SettingsDialogTest, TheThemeListDropsDownWithSixteenEntries) {
  TfrmSettings settings(Environment);
  int shown = 0;
  settings.Form().OnShown = [&](TDialog& d) {
    d.Post([&] {
      const HWND combo = d.Control("cmbTheme");
      RECT field = {};
      GetWindowRect(combo, &field);
      // Clicks at the screen-space centre of the combo's field, which opens the drop-down list
      // just as a user's click would.
      ClickAt({(field.left + field.right) / 2, (field.top + field.bottom) / 2});
      COMBOBOXINFO info = {};
      info.cbSize = sizeof(info);
      GetComboBoxInfo(combo, &info);
      EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the click opened the list";
      RECT list = {};
      GetClientRect(info.hwndList, &list);
      const auto entryHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
      // Visible entries are the list's client height divided by one entry's height, e.g. 320 / 20
      // = 16. A zero height yields 0 rather than a division by zero.
      shown = entryHeight > 0 ? static_cast<int>(list.bottom) / entryHeight : 0;
      // Closes the list again before cancelling, so the dialog does not shut with the drop-down
      // still open.
      SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
      d.Cancel();
    });
  };
  EXPECT_FALSE(settings.Execute(Appearance, Store, Owner.Handle()));
  EXPECT_EQ(shown, 16);
}

TEST_F(SettingsDialogTest, TheSecondFontEntryIsSizeNine) {
  // Starting at 12 makes picking entry 1 a real change, to 9 points.
  Appearance.SetFontSize(12);
  TfrmSettings settings(Environment);
  settings.Form().OnShown = [&](TDialog& d) {
    Choose(d, "cmbFontSize", 1);
    // PressOK only runs after the notification and the change it queued have both had their turns.
    AfterChanges(d, [&d] { d.PressOK(); });
  };
  EXPECT_TRUE(settings.Execute(Appearance, Store, Owner.Handle()));
  EXPECT_EQ(Appearance.GetFontSize(), 9);
  EXPECT_EQ(OpenWindows.FontPoints(), 9);
}

TEST_F(SettingsDialogTest, ChangesShowInEveryOpenWindowWhileTheDialogIsOpen) {
  // Constructed before the settings form, so it is already in the open-window list when the size
  // changes.
  TDialog other(OtherDescription(), OtherOptions(Environment));
  TfrmSettings settings(Environment);
  bool checked = false;
  settings.Form().OnShown = [&](TDialog& d) {
    // Entry 3 is 11 points, which both dialogs should now report.
    Choose(d, "cmbFontSize", 3);
    Choose(d, "cmbTheme", ThemeIndex("Obsidian"));
    AfterChanges(d, [&] {
      checked = true;
      EXPECT_TRUE(d.IsRunning());
      EXPECT_EQ(other.FontPoints(), 11);
      EXPECT_EQ(d.FontPoints(), 11);
      EXPECT_EQ(Appearance.GetCurrentTheme(), "Obsidian");
      EXPECT_EQ(Painter.WindowColor(), WindowColorOf("Obsidian"));
      d.PressOK();
    });
  };
  EXPECT_TRUE(settings.Execute(Appearance, Store, Owner.Handle()));
  EXPECT_TRUE(checked);
}

TEST_F(SettingsDialogTest, AChangeWaitsUntilTheNotificationHasFinished) {
  TfrmSettings settings(Environment);
  settings.Form().OnShown = [&](TDialog& d) {
    // Entry 4 is 12 points. The nested posts below follow the same three turns as AfterChanges,
    // with a check placed between the second and the third.
    Choose(d, "cmbFontSize", 4);
    // The second turn comes after the notification but before the change it
    // queued.
    d.Post([&] {
      d.Post([&] {
        // During the notification's turn the size is still the fixture's starting 9, so the
        // handler only queued the change.
        EXPECT_EQ(Appearance.GetFontSize(), 9) << "applied within the notification";
        d.Post([&] {
          EXPECT_EQ(Appearance.GetFontSize(), 12);
          d.PressOK();
        });
      });
    });
  };
  EXPECT_TRUE(settings.Execute(Appearance, Store, Owner.Handle()));
}

TEST_F(SettingsDialogTest, CancelRestoresTheThemeAndSizeOfBeforeInEveryWindow) {
  // Sets a known starting state that Cancel must bring back.
  ASSERT_TRUE(Appearance.ApplyTheme("Carbon"));
  Appearance.SetFontSize(10);
  TDialog other(OtherDescription(), OtherOptions(Environment));
  EXPECT_EQ(other.FontPoints(), 10) << "a new dialog starts at the current size";
  TfrmSettings settings(Environment);
  bool tried = false;
  settings.Form().OnShown = [&](TDialog& d) {
    // Four changes in a row. The last theme (Glow) and the last size (entry 0, 8 points) should be
    // in effect when the checks run.
    Choose(d, "cmbTheme", ThemeIndex("Obsidian"));
    Choose(d, "cmbFontSize", 4);
    Choose(d, "cmbTheme", ThemeIndex("Glow"));
    Choose(d, "cmbFontSize", 0);
    AfterChanges(d, [&] {
      // The tries really took effect before they are undone.
      tried = true;
      EXPECT_EQ(Appearance.GetCurrentTheme(), "Glow");
      EXPECT_EQ(other.FontPoints(), 8);
      d.Cancel();
    });
  };
  EXPECT_FALSE(settings.Execute(Appearance, Store, Owner.Handle()));
  EXPECT_TRUE(tried);
  // After Cancel, every earlier try has been undone, including those overridden before the final
  // choice.
  EXPECT_EQ(Appearance.GetCurrentTheme(), "Carbon");
  EXPECT_EQ(Appearance.GetFontSize(), 10);
  EXPECT_EQ(other.FontPoints(), 10);
  EXPECT_EQ(settings.Form().FontPoints(), 10);
  EXPECT_EQ(Painter.WindowColor(), WindowColorOf("Carbon"));
  // Cancel writes nothing to the store.
  EXPECT_TRUE(Store.Empty());
}

TEST_F(SettingsDialogTest, OkSavesThemeAndSize) {
  TfrmSettings settings(Environment);
  settings.Form().OnShown = [&](TDialog& d) {
    Choose(d, "cmbTheme", ThemeIndex("Sapphire Kamri"));
    // Entry 2 is 10 points, and the store keeps it as the text "10".
    Choose(d, "cmbFontSize", 2);
    AfterChanges(d, [&d] { d.PressOK(); });
  };
  EXPECT_TRUE(settings.Execute(Appearance, Store, Owner.Handle()));
  EXPECT_EQ(Store.RawValue("Settings", "Theme"), "Sapphire Kamri");
  EXPECT_EQ(Store.RawValue("Settings", "FontSize"), "10");
}

TEST_F(SettingsDialogTest, AChangeStillQueuedWhenTheDialogClosesIsKept) {
  TfrmSettings settings(Environment);
  settings.Form().OnShown = [&](TDialog& d) {
    // OK is clicked after the notification but before the change it queued gets
    // its turn.
    Choose(d, "cmbFontSize", 3);
    // This turn runs after the selection turn but before the notification it posted, so the click
    // lands behind the notification. That puts it ahead of the change the notification then
    // queues.
    d.Post([&d] { PostMessageW(d.Control("btnOK"), BM_CLICK, 0, 0); });
  };
  EXPECT_TRUE(settings.Execute(Appearance, Store, Owner.Handle()));
  // The change that was still waiting when OK closed the dialog is applied anyway, and it is the
  // value that gets saved.
  EXPECT_EQ(Appearance.GetFontSize(), 11);
  EXPECT_EQ(Store.RawValue("Settings", "FontSize"), "11");
}

TEST(OpenWindowsTest, TracksDialogsAndTellsThemTheNewSize) {
  TOpenWindows openWindows;
  // No painter is given. Only font-size tracking is under test here.
  const TFormEnvironment environment{"", nullptr, &openWindows};
  {
    TDialog first(OtherDescription(), OtherOptions(environment));
    TDialog second(OtherDescription(), OtherOptions(environment));
    // Built from default options, with no open-window list, so it is neither tracked nor resized.
    TDialog elsewhere(OtherDescription(), OtherOptions({}));
    // Tracked dialogs are listed in the order they were created.
    EXPECT_EQ(openWindows.Forms(), (std::vector<TForm*>{&first, &second}));
    openWindows.FontSizeChanged(12);
    EXPECT_EQ(first.FontPoints(), 12);
    EXPECT_EQ(second.FontPoints(), 12);
    EXPECT_EQ(elsewhere.FontPoints(), TAppearance::kDefaultFontSize);
    EXPECT_EQ(openWindows.FontPoints(), 12);
    // A dialog created after the broadcast starts at the last size sent.
    TDialog third(OtherDescription(), OtherOptions(environment));
    EXPECT_EQ(third.FontPoints(), 12);
    // An explicit size still wins.
    TDialogOptions options = OtherOptions(environment);
    options.FontPoints = 8;
    TDialog fourth(OtherDescription(), options);
    EXPECT_EQ(fourth.FontPoints(), 8);
  }
  // Each tracked dialog leaves the list when it is destroyed at the end of the block.
  EXPECT_TRUE(openWindows.Forms().empty());
}

}  // namespace
}  // namespace palvetta
