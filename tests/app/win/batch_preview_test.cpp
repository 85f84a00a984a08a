#include "app/win/batch_preview.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/win/wide.h"
#include "gui/win/theme_painter.h"
#include "support/png_file.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

// Bytes as the generator writes them: CR LF lines in the OEM code page ("caf\x82" is
// "café" in code page 437).
const std::string kMainBatch =
    "@echo off\r\n"
    "rem Copies the build\r\n"
    "set target=%~1\r\n"
    "if \"%target%\"==\"\" goto :usage\r\n"
    "echo caf\x82 > \"%target%\\menu.txt\"\r\n"
    "exit /b 0\r\n";
const std::string kSecond = "first line of the second file\r\n";
const std::string kThird = ":: third\r\necho 3\r\n";

std::string TabCaption(HWND tabs, int index) {
  wchar_t text[128] = {};
  TCITEMW item = {};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 128;
  TabCtrl_GetItem(tabs, index, &item);
  return Narrow(text);
}

// Where the editor shows the first occurrence of the text, found in its ASCII part.
TTextPos PositionOf(TTextEditor& editor, std::string_view what) {
  const std::size_t at = WindowText(editor.Handle()).find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return editor.Document().Text().PositionAt(at);
}

TTextPos Shifted(TTextPos at, int columns) { return {at.Line, at.Column + columns}; }

LOGFONTW FontOf(HWND window) {
  LOGFONTW font = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

std::string ClipboardText() {
  if (!OpenClipboard(nullptr)) return "<clipboard not available>";
  std::string text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    text = Narrow(static_cast<const wchar_t*>(GlobalLock(data)));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

void PutOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(data);
  SetClipboardData(CF_UNICODETEXT, data);
  CloseClipboard();
}

class BatchPreviewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(InitTestControls());
  }

  BatchPreviewTest() {
    One.Add("Main batch").Stream = kMainBatch;
    Three.Add("Main batch").Stream = kMainBatch;
    Three.Add("second.txt").Stream = kSecond;
    Three.Add("third.cmd").Stream = kThird;
  }

  std::string EditorText() const { return WindowText(Preview.Editor()); }

  TCreatedFiles One;
  TCreatedFiles Three;
  // Keeps the system colours until a test switches it.
  TThemePainter Painter;
  TfrmBatchPreview Preview{{"", &Painter, nullptr}};
};

TEST_F(BatchPreviewTest, OneFileShowsNoTabsAndItsTextInUtf8) {
  EXPECT_EQ(WindowText(Preview.Handle()), "Preview Batch File");
  Preview.Init(One);
  EXPECT_EQ(TabCtrl_GetItemCount(Preview.Tabs()), 0);
  EXPECT_EQ(EditorText(), BatchCodePage().ToUtf8(kMainBatch));
  EXPECT_NE(EditorText().find("caf\xC3\xA9"), std::string::npos);
  // The editor fills the window below the tool bar.
  RECT client = {};
  GetClientRect(Preview.Handle(), &client);
  const TRect editor = RectInParent(Preview.Editor());
  const TRect toolbar = RectInParent(Preview.Toolbar());
  EXPECT_EQ(editor.Top, toolbar.Bottom());
  EXPECT_EQ(editor.Right(), client.right);
  EXPECT_EQ(editor.Bottom(), client.bottom);
}

TEST_F(BatchPreviewTest, SeveralFilesGetATabEachAndATabShowsItsFile) {
  Preview.Init(Three);
  const HWND tabs = Preview.Tabs();
  ASSERT_EQ(TabCtrl_GetItemCount(tabs), 3);
  EXPECT_EQ(TabCaption(tabs, 0), "Main batch");
  EXPECT_EQ(TabCaption(tabs, 1), "second.txt");
  EXPECT_EQ(TabCaption(tabs, 2), "third.cmd");
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0);
  EXPECT_EQ(EditorText(), BatchCodePage().ToUtf8(kMainBatch));

  // What the tab control tells its parent when the user picks a tab.
  TabCtrl_SetCurSel(tabs, 2);
  NMHDR change = {tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)),
                  static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(Preview.Handle(), WM_NOTIFY, change.idFrom, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(EditorText(), kThird);
  Preview.SelectTab(1);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
  EXPECT_EQ(EditorText(), kSecond);

  // The editor sits inside the tab control's page.
  RECT page = {};
  GetClientRect(tabs, &page);
  TabCtrl_AdjustRect(tabs, FALSE, &page);
  const TRect tabRect = RectInParent(tabs);
  EXPECT_EQ(RectInParent(Preview.Editor()).Top, tabRect.Top + page.top);

  // Reused for a run with one file: the tabs go.
  Preview.Init(One);
  EXPECT_EQ(TabCtrl_GetItemCount(tabs), 0);
  EXPECT_EQ(EditorText(), BatchCodePage().ToUtf8(kMainBatch));
}

TEST_F(BatchPreviewTest, TextTakesTheCurrentThemesHighlighterColours) {
  // Before any theme is chosen the system look's palette stands in.
  for (const char* theme : {"", "Obsidian", "Light", "Default"}) {
    SCOPED_TRACE(theme);
    if (*theme) {
      ASSERT_TRUE(Painter.SwitchTo(*FindThemeRow(theme)));
    }
    const THighlighterColors& colors =
        FindThemePalette(*theme ? theme : "Default")->Colors.Highlighter;
    Preview.Init(One);
    TTextEditor& editor = Preview.TextEditor();
    EXPECT_EQ(editor.ColourAt(Shifted(PositionOf(editor, "rem Copies"), 5)), ToColorRef(colors.Comment));
    EXPECT_EQ(editor.ColourAt(PositionOf(editor, "%target%")), ToColorRef(colors.Variable));
    EXPECT_EQ(editor.ColourAt(Shifted(PositionOf(editor, ":usage"), 1)), ToColorRef(colors.Label));
    EXPECT_EQ(editor.ColourAt(PositionOf(editor, "off")), ToColorRef(colors.Command));
  }
}

TEST_F(BatchPreviewTest, FollowsTheFontSizeAndKeepsTheColours) {
  Preview.Init(One);
  const HWND editor = Preview.Editor();
  LOGFONTW font = FontOf(editor);
  EXPECT_EQ(font.lfHeight, FontHeightFor(Preview.FontPoints(), Preview.Dpi()));
  EXPECT_STREQ(font.lfFaceName, L"Consolas");

  RECT before = {};
  GetWindowRect(Preview.Handle(), &before);
  Preview.SetFontPoints(12);
  font = FontOf(editor);
  EXPECT_EQ(font.lfHeight, FontHeightFor(12, Preview.Dpi()));
  EXPECT_EQ(Preview.TextEditor().ColourAt(PositionOf(Preview.TextEditor(), "rem")),
            ToColorRef(FindThemePalette("Default")->Colors.Highlighter.Comment));
  RECT after = {};
  GetWindowRect(Preview.Handle(), &after);
  EXPECT_GT(after.right - after.left, before.right - before.left);

  // Tabs first needed after the change take the new size, and follow the next change.
  Preview.Init(Three);
  EXPECT_EQ(FontOf(Preview.Tabs()).lfHeight, FontHeightFor(12, Preview.Dpi()));
  Preview.SetFontPoints(14);
  EXPECT_EQ(FontOf(Preview.Tabs()).lfHeight, FontHeightFor(14, Preview.Dpi()));
  EXPECT_EQ(FontOf(Preview.Toolbar()).lfHeight, FontHeightFor(14, Preview.Dpi()));
}

TEST_F(BatchPreviewTest, EditActionsWorkOnTheEditorAndCopyIsOnTheToolbar) {
  Preview.Init(One);
  const HWND editor = Preview.Editor();
  TActionList& actions = Preview.Actions();
  const struct {
    const char* name;
    const char* caption;
    const char* shortcut;
  } expected[] = {
      {"actEditCut", "Cu&t", "Ctrl+X"},     {"actEditCopy", "&Copy", "Ctrl+C"},
      {"actEditPaste", "&Paste", "Ctrl+V"}, {"actEditSelectAll", "Select &All", "Ctrl+A"},
      {"actEditUndo", "&Undo", "Ctrl+Z"},   {"actEditDelete", "&Delete", "Del"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(actions.Get(e.name).Caption, e.caption);
    EXPECT_EQ(actions.Get(e.name).Shortcut, e.shortcut);
  }

  // Copy needs a selection; the tool bar button follows on idle.
  const UINT copy = Preview.Binding().CommandId("actEditCopy");
  Preview.Binding().OnIdle();
  EXPECT_FALSE(SendMessageW(Preview.Toolbar(), TB_ISBUTTONENABLED, copy, 0));
  EXPECT_EQ(actions.Execute("actEditCopy"), TExecuteResult::erDisabled);

  // The tool bar button copies the selection: "@echo off".
  PutOnClipboard(L"old");
  SendMessageW(editor, EM_SETSEL, 0, 9);
  Preview.Binding().OnIdle();
  EXPECT_TRUE(SendMessageW(Preview.Toolbar(), TB_ISBUTTONENABLED, copy, 0));
  SendMessageW(Preview.Handle(), WM_COMMAND, MAKEWPARAM(copy, BN_CLICKED),
               reinterpret_cast<LPARAM>(Preview.Toolbar()));
  EXPECT_EQ(ClipboardText(), "@echo off");

  // Select all, cut, undo, delete, paste: each reaches the editor.
  const std::string all = EditorText();
  EXPECT_EQ(actions.Execute("actEditSelectAll"), TExecuteResult::erExecuted);
  EXPECT_EQ(actions.Execute("actEditCut"), TExecuteResult::erExecuted);
  EXPECT_EQ(EditorText(), "");
  EXPECT_EQ(ClipboardText(), all);
  EXPECT_EQ(actions.Execute("actEditUndo"), TExecuteResult::erExecuted);
  EXPECT_EQ(EditorText(), all);
  SendMessageW(editor, EM_SETSEL, 0, 11);  // "@echo off" and its line break
  EXPECT_EQ(actions.Execute("actEditDelete"), TExecuteResult::erExecuted);
  EXPECT_EQ(EditorText().rfind("rem Copies", 0), 0u);
  PutOnClipboard(L"@echo on\r\n");
  EXPECT_EQ(actions.Execute("actEditPaste"), TExecuteResult::erExecuted);
  EXPECT_EQ(EditorText().rfind("@echo on\r\nrem Copies", 0), 0u);
  // A fresh load has nothing to undo.
  Preview.Init(One);
  EXPECT_EQ(actions.Execute("actEditUndo"), TExecuteResult::erDisabled);
}

// The shown text is the user's to edit: what is typed goes in at the caret.
TEST_F(BatchPreviewTest, TheEditorTakesTypedText) {
  Preview.Init(One);
  bool typed = false;
  Preview.OnShown = [&](TfrmBatchPreview& preview) {
    preview.Post([&] {
      SetForegroundWindow(preview.Handle());
      SetFocus(preview.Editor());
      TypeText(L"rem typed\r");
      typed = PumpUntil(preview.Binding(), [&] {
        return EditorText() == "rem typed\r\n" + BatchCodePage().ToUtf8(kMainBatch);
      });
      preview.Close();
    });
  };
  Preview.ShowModal(nullptr);
  EXPECT_TRUE(typed) << EditorText();
}

TEST_F(BatchPreviewTest, ShowsModallyAndDropsEditsWhenClosed) {
  TOwnerWindow owner;
  Preview.Init(Three);
  bool ownerDisabled = false;
  bool shown = false;
  Preview.OnShown = [&](TfrmBatchPreview& preview) {
    shown = IsWindowVisible(preview.Handle());
    ownerDisabled = !IsWindowEnabled(owner.Handle());
    preview.Post([&] {
      SendMessageW(preview.Editor(), EM_SETSEL, 0, 0);
      SendMessageW(preview.Editor(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"edited "));
      PostMessageW(preview.Handle(), WM_CLOSE, 0, 0);
    });
  };
  Preview.ShowModal(owner.Handle());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_FALSE(IsWindowVisible(Preview.Handle()));
  EXPECT_FALSE(Preview.IsRunning());
  EXPECT_EQ(Three.Items(0).Stream, kMainBatch);
  Preview.Init(Three);
  EXPECT_EQ(EditorText(), BatchCodePage().ToUtf8(kMainBatch));
}

// A big batch file, 160 bytes a block (4000 blocks make 640 KB, what some 5000 items
// make): a comment, a block, variables, strings and redirections in every few lines.
std::string BigBatch(int blocks) {
  std::string text = "@ECHO OFF\r\n";
  for (int i = 0; i < blocks; ++i) {
    const std::string n = std::to_string(i);
    text += "REM Step " + n + " copies the files\r\n";
    text += "IF NOT EXIST \"C:\\Data\\" + n + "\" (\r\n  MD \"C:\\Data\\" + n + "\"\r\n)\r\n";
    text += "COPY /Y \"%~1\\file" + n + ".txt\" \"%Target%\\f.txt\" >> \"%TEMP%\\log.txt\" 2>&1\r\n";
  }
  return text;
}

// Texts too long for a readable message: their sizes and where they first differ.
void ExpectSameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return;
  const auto differ = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  ADD_FAILURE() << "sizes " << actual.size() << " and " << expected.size() << ", first difference at "
                << (differ.first - actual.begin());
}

void CloseWhenShown(TfrmBatchPreview& preview) {
  preview.OnShown = [](TfrmBatchPreview& shown) { shown.Post([&shown] { shown.Close(); }); };
}

// A big file's preview, once closed, leaves nothing behind that the next preview has to
// wade through: the editor that held it had a long history to drop.
TEST_F(BatchPreviewTest, APreviewAfterABigOneShowsItsOwnText) {
  TCreatedFiles big;
  big.Add("Main batch").Stream = BigBatch(4000);
  Preview.Init(big);
  CloseWhenShown(Preview);
  Preview.ShowModal(nullptr);
  Preview.Init(One);
  std::string shown;
  Preview.OnShown = [&](TfrmBatchPreview& preview) {
    preview.Post([&] {
      shown = EditorText();
      preview.Close();
    });
  };
  Preview.ShowModal(nullptr);
  EXPECT_EQ(shown, BatchCodePage().ToUtf8(kMainBatch));
  // Closing drops the text.
  EXPECT_EQ(EditorText(), "");
}

// The first screen of a file longer than many screens is coloured as it shows, the rest when
// scrolled to; the edit actions work on the whole text, and after an edit the colours follow
// once typing pauses.
TEST_F(BatchPreviewTest, ABigFileIsColouredWhereSeenAndEditedAsAWhole) {
  TCreatedFiles big;
  big.Add("Main batch").Stream = BigBatch(400);
  const std::string& text = big.Items(0).Stream;  // ASCII: the same in UTF-8
  const THighlighterColors& colors = FindThemePalette("Default")->Colors.Highlighter;
  Preview.Init(big);
  Preview.OnShown = [&](TfrmBatchPreview& preview) {
    preview.Post([&] {
      const HWND editor = preview.Editor();
      TTextEditor& view = preview.TextEditor();
      TActionList& actions = preview.Actions();
      const TTextPos firstRem = PositionOf(view, "REM");
      const TTextPos lastRem = view.Document().Text().PositionAt(text.rfind("REM"));
      UpdateWindow(editor);
      EXPECT_TRUE(view.IsColoured(firstRem.Line));
      EXPECT_FALSE(view.IsColoured(lastRem.Line));
      EXPECT_EQ(view.ColourAt(firstRem), ToColorRef(colors.Comment));
      SendMessageW(editor, WM_VSCROLL, SB_BOTTOM, 0);
      UpdateWindow(editor);
      EXPECT_TRUE(view.IsColoured(lastRem.Line));
      EXPECT_EQ(view.ColourAt(lastRem), ToColorRef(colors.Comment));

      EXPECT_EQ(actions.Execute("actEditSelectAll"), TExecuteResult::erExecuted);
      EXPECT_EQ(actions.Execute("actEditCopy"), TExecuteResult::erExecuted);
      ExpectSameText(ClipboardText(), text);
      SendMessageW(editor, EM_SETSEL, 0, static_cast<LPARAM>(text.find("REM")));
      EXPECT_EQ(actions.Execute("actEditDelete"), TExecuteResult::erExecuted);
      ExpectSameText(EditorText(), text.substr(text.find("REM")));
      SendMessageW(editor, EM_LINESCROLL, 0, 20000);
      UpdateWindow(editor);
      EXPECT_EQ(actions.Execute("actEditUndo"), TExecuteResult::erExecuted);
      ExpectSameText(EditorText(), text);

      EXPECT_EQ(actions.Execute("actEditSelectAll"), TExecuteResult::erExecuted);
      EXPECT_EQ(actions.Execute("actEditCut"), TExecuteResult::erExecuted);
      EXPECT_EQ(EditorText(), "");
      ExpectSameText(ClipboardText(), text);
      EXPECT_EQ(actions.Execute("actEditUndo"), TExecuteResult::erExecuted);
      ExpectSameText(EditorText(), text);

      // Pasted text is coloured at once; a block's closing parenthesis, whose colour
      // depends on the lines before it, once typing pauses.
      PutOnClipboard(L"REM pasted\r\n");
      SendMessageW(editor, EM_SETSEL, 0, 0);
      EXPECT_EQ(actions.Execute("actEditPaste"), TExecuteResult::erExecuted);
      ExpectSameText(EditorText(), "REM pasted\r\n" + text);
      EXPECT_EQ(view.ColourAt({0, 5}), ToColorRef(colors.Comment));
      EXPECT_EQ(view.ColourAt({1, 0}), ToColorRef(colors.Command));  // the '@' of "@ECHO OFF"
      const TTextPos closing = PositionOf(view, "\r\n)\r\n");
      EXPECT_TRUE(PumpUntil(preview.Binding(), [&] {
        return view.ColourAt({closing.Line + 1, 0}) == ToColorRef(colors.Operator);
      }));
      preview.Close();
    });
  };
  Preview.ShowModal(nullptr);
}

int Brightness(COLORREF colour) { return GetRValue(colour) + GetGValue(colour) + GetBValue(colour); }

// On a dark theme the Copy button shows when it is disabled: its caption has no pixel
// nearer the theme's text colour than its disabled text colour, as the enabled one has.
TEST_F(BatchPreviewTest, TheCopyButtonLooksDisabledOnADarkTheme) {
  ASSERT_TRUE(Painter.SwitchTo(*FindThemeRow("Carbon")));
  ASSERT_GT(Brightness(Painter.TextColor()), Brightness(Painter.DisabledTextColor()));
  const int threshold = (Brightness(Painter.TextColor()) + Brightness(Painter.DisabledTextColor())) / 2;
  Preview.Init(One);
  const UINT copy = Preview.Binding().CommandId("actEditCopy");
  // The pixels of the button brighter than halfway from the disabled text colour to the text colour.
  const auto brightPixels = [&](TfrmBatchPreview& preview) {
    preview.Binding().OnIdle();
    RECT button = {};
    SendMessageW(preview.Toolbar(), TB_GETRECT, copy, reinterpret_cast<LPARAM>(&button));
    const TRgbImage image = CaptureRepainted(preview.Toolbar());
    int bright = 0;
    for (int y = button.top; y < button.bottom; ++y)
      for (int x = button.left; x < button.right; ++x) bright += Brightness(image.At(x, y)) > threshold;
    return bright;
  };
  int disabled = -1;
  int enabled = -1;
  Preview.OnShown = [&](TfrmBatchPreview& preview) {
    preview.Post([&] {
      SetCursorPos(0, 0);  // not over the button, which would light it up
      disabled = brightPixels(preview);
      EXPECT_FALSE(SendMessageW(preview.Toolbar(), TB_ISBUTTONENABLED, copy, 0));
      SendMessageW(preview.Editor(), EM_SETSEL, 0, 9);
      enabled = brightPixels(preview);
      EXPECT_TRUE(SendMessageW(preview.Toolbar(), TB_ISBUTTONENABLED, copy, 0));
      preview.Close();
    });
  };
  Preview.ShowModal(nullptr);
  EXPECT_EQ(disabled, 0);
  EXPECT_GT(enabled, 0);
}

// Safety net: a context menu the test's keys did not close is closed after a while.
void CALLBACK EndStuckMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

TEST_F(BatchPreviewTest, TheEditorsContextMenuCopies) {
  Preview.Init(One);
  PutOnClipboard(L"old");
  Preview.OnShown = [&](TfrmBatchPreview& preview) {
    preview.Post([&] {
      SendMessageW(preview.Editor(), EM_SETSEL, 0, 9);
      // The menu's own loop reads these keys: Down selects the first item, Return chooses it.
      PostMessageW(preview.Handle(), WM_KEYDOWN, VK_DOWN, 1);
      PostMessageW(preview.Handle(), WM_KEYDOWN, VK_RETURN, 1);
      const UINT_PTR timer = SetTimer(nullptr, 0, 3000, &EndStuckMenu);
      POINT at = {20, 20};
      ClientToScreen(preview.Editor(), &at);
      SendMessageW(preview.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(preview.Editor()),
                   MAKELPARAM(at.x, at.y));
      KillTimer(nullptr, timer);
      preview.Close();
    });
  };
  Preview.ShowModal(nullptr);
  EXPECT_EQ(ClipboardText(), "@echo off");
}

TEST_F(BatchPreviewTest, Screenshots) {
  const std::filesystem::path folder = ScreenshotFolder();
  for (const char* theme : {"Modern", "Obsidian"}) {
    ASSERT_TRUE(Painter.SwitchTo(*FindThemeRow(theme)));
    Preview.Init(Three);
    Preview.OnShown = [&](TfrmBatchPreview& preview) {
      preview.Post([&] {
        UpdateWindow(preview.Handle());
        const TRgbImage image = CaptureClient(preview.Handle());
        ASSERT_GT(image.Width, 0);
        WritePngFile(folder / ("batch-preview-" + std::string(theme) + ".png"), image);
        // The editor's background is the theme's edit colour.
        const TRect editor = RectInParent(preview.Editor());
        EXPECT_EQ(image.At(editor.Right() - 30, editor.Bottom() - 30), Painter.ControlColor());
        preview.Close();
      });
    };
    Preview.ShowModal(nullptr);
  }
}

}  // namespace
}  // namespace palvetta
