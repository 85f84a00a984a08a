/*
 * Tests TEditGrid, a cell editor laid over a report-style list view, by sending it window messages
 * and reading back both the grid's stored values and the list view's shown text. The first fixture
 * builds an owner window holding a list view and a separate button. It wraps the list view in a
 * grid with a typed column, a pick-by-index column and a pick-by-text column, and gives the grid
 * 100 rows. The helpers ChangedCell and EditedCell find which cell an editor was bound to by
 * accepting a distinctive value and looking for the one cell that differs from a fresh row. The
 * second fixture shows a whole dialog modally and feeds it input one step at a time through its
 * own loop, to check that Enter and Esc end a cell edit rather than the dialog.
 */
#include "gui/win/edit_grid.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/win/wide.h"
#include "gui/win/dialog.h"
#include "support/png_file.h"
#include "support/sample_dialog_options.h"
#include "support/sample_dialogs.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

// Four entries, the count the drop-down test expects from both pick columns.
const TStrings kTargets = {"alpha", "beta", "gamma", "delta"};

// Columns of every kind: typed, picked by index, picked by text.
std::vector<TGridColumn> Columns() {
  // Column 2 starts with no choices; the fixture gives it kTargets through SetChoices.
  return {TGridColumn::Text("Name"), TGridColumn::PickIndex("Check", kParameterChecks),
          TGridColumn::PickText("Target")};
}

// Fills a TControlArgs and hands it to CreateControl, so tests can create a child control in one
// call.
HWND CreateChild(HWND parent, const wchar_t* className, DWORD style, std::string text, TRect pos) {
  TControlArgs args;
  args.Parent = parent;
  args.ClassName = className;
  args.Style = style;
  args.Text = std::move(text);
  args.Pos = pos;
  return CreateControl(args);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  // The 64-character buffer truncates longer class names, which is enough to tell an Edit editor
  // from a ComboBox one.
  GetClassNameW(window, name, 64);
  return name;
}

// An lParam of 1 is a repeat count of one. SendMessage makes the key fully handled before the call
// returns, unlike the posted keys in the dialog tests.
void Key(HWND window, WPARAM key) { SendMessageW(window, WM_KEYDOWN, key, 1); }

// A fresh row's value of each column.
std::string Fresh(int col) { return col == 1 ? "0" : ""; }

// The one cell whose value differs from a fresh row's, as (column, row); (-1, -1) when
// none or several do.
std::pair<int, int> ChangedCell(const TEditGrid& grid) {
  // Example: if only (2, 5) holds "delta", the result is {2, 5}; if (0, 3) and (1, 3) both differ,
  // count reaches 2 and the result is {-1, -1}.
  std::pair<int, int> changed{-1, -1};
  int count = 0;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    for (int c = 0; c < grid.ColumnCount(); ++c) {
      // Stored values are compared, not shown text, so column 1 counts as fresh when it holds "0".
      if (grid.GetCell(c, r) != Fresh(c)) {
        changed = {c, r};
        ++count;
      }
    }
  }
  return count == 1 ? changed : std::pair<int, int>{-1, -1};
}

class EditGridTest : public ::testing::Test {
 protected:
  // Runs once before any fixture object is built, because the list view needs the common controls.
  static void SetUpTestSuite() { ASSERT_TRUE(InitTestControls()); }

  EditGridTest() {
    // Three 140-pixel columns (420 pixels) fit inside the 460-pixel list view, so Click always
    // hits a visible cell.
    for (int c = 0; c < Grid.ColumnCount(); ++c) ListView_SetColumnWidth(ListView, c, 140);
    // 100 rows leave room for the rows 2 to 8 used below and for a scroll by one line.
    Grid.SetRowCount(100);
    // Column 2's entries.
    Grid.SetChoices(2, kTargets);
  }

  void Click(int col, int row, UINT message = WM_LBUTTONDOWN) {
    RECT cell = {};
    ListView_GetSubItemRect(ListView, row, col, LVIR_BOUNDS, &cell);
    // For subitem 0, LVIR_BOUNDS gives the whole row, so the rectangle is cut to the first
    // column's width before its centre is taken.
    if (col == 0) cell.right = cell.left + ListView_GetColumnWidth(ListView, 0);
    // Example: a cell spanning x 150 to 290 and y 40 to 58 is hit at (220, 49).
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    SendMessageW(ListView, message, MK_LBUTTON, at);
    // The button-up completes the click, including after a double-click message.
    SendMessageW(ListView, WM_LBUTTONUP, 0, at);
  }

  // Which cell is being edited, found by what accepting a new value changes: a typed
  // text, or the last entry of a drop-down.
  std::pair<int, int> EditedCell() {
    const HWND editor = Grid.Editor();
    // With no editor open, no cell is touched and {-1, -1} comes back.
    if (!editor) return {-1, -1};
    if (ClassOf(editor) == L"Edit") {
      // "marked" differs from every fresh value, so the accepted cell stands out.
      SetWindowTextW(editor, L"marked");
    } else {
      // The last entry is index 3 in column 1 and "delta" in column 2; neither equals a fresh
      // value. This works only if the edited cell was fresh before.
      SendMessageW(editor, CB_SETCURSEL, SendMessageW(editor, CB_GETCOUNT, 0, 0) - 1, 0);
    }
    // Enter must accept and close the editor, otherwise no cell changes.
    Key(editor, VK_RETURN);
    EXPECT_FALSE(Grid.IsEditing());
    const std::pair<int, int> cell = ChangedCell(Grid);
    // Puts the cell back so the next call again finds every cell fresh.
    if (cell.first >= 0) Grid.SetCell(cell.first, cell.second, Fresh(cell.first));
    return cell;
  }

  // Members are built in declaration order, so the owner exists before its children and Grid comes
  // last, once ListView has its handle.
  TOwnerWindow Owner;
  HWND ListView = CreateChild(Owner.Handle(), WC_LISTVIEWW,
                              WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, "",
                              {10, 10, 460, 300});
  // A focusable control outside the grid, used to pull focus away from an editor.
  HWND Elsewhere = CreateChild(Owner.Handle(), L"BUTTON", WS_TABSTOP, "Elsewhere", {10, 320, 100, 25});
  TEditGrid Grid{ListView, Columns()};
};

TEST_F(EditGridTest, CellsOutsideTheGridReadEmptyAndIgnoreWrites) {
  EXPECT_EQ(Grid.GetRowCount(), 100);
  EXPECT_EQ(ListView_GetItemCount(ListView), 100);
  // The list view shows the entry text for a pick-index cell, not its stored index.
  EXPECT_EQ(ListViewCellText(ListView, 1, 99), "No Check") << "a fresh row's check is the first entry";
  // Rows run from 0 to 99 and columns from 0 to 2, so each pair lies just past an edge.
  const std::pair<int, int> outside[] = {{0, 100}, {0, -1}, {1, 100}, {3, 0}, {-1, 0}};
  for (const auto& [col, row] : outside) {
    SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
    Grid.SetCell(col, row, "x");
    Grid.SetCellInt(col, row, 2);
    EXPECT_EQ(Grid.GetCell(col, row), "");
    EXPECT_EQ(Grid.GetCellInt(col, row), 0);
  }
  // None of the outside writes landed on a real cell.
  EXPECT_EQ(ChangedCell(Grid), std::make_pair(-1, -1));
  EXPECT_EQ(Grid.GetRowCount(), 100);
  EXPECT_EQ(ListView_GetItemCount(ListView), 100);

  // Numbers belong to pick-index columns only.
  Grid.SetCellInt(0, 5, 3);
  // A pick-text cell yields no number, even when its text is one.
  Grid.SetCell(2, 5, "7");
  EXPECT_EQ(Grid.GetCell(0, 5), "");
  EXPECT_EQ(Grid.GetCellInt(2, 5), 0);
  // SetCellInt on a pick-index column stores the number as decimal text.
  Grid.SetCellInt(1, 5, 3);
  EXPECT_EQ(Grid.GetCell(1, 5), "3");

  // A pick-index cell shows its entry, or nothing for an index that names none.
  const std::pair<const char*, const char*> shown[] = {
      {"2", "Path must exist"}, {"3", "Path must be empty or must not exist"},
      {"4", ""}, {"-1", ""}, {"x", ""}, {"", ""}, {"1 ", ""}};
  // Only indices 0 to 3 name an entry; "4", "-1", non-numbers and "1 " with a trailing space show
  // blank. GetCell still returns the stored text unchanged.
  for (const auto& [value, text] : shown) {
    SCOPED_TRACE(value);
    Grid.SetCell(1, 0, value);
    EXPECT_EQ(Grid.GetCell(1, 0), value);
    EXPECT_EQ(ListViewCellText(ListView, 1, 0), text);
  }
  // A pick-text cell shows its value even when no choice matches it.
  Grid.SetCell(2, 0, "anything");
  EXPECT_EQ(ListViewCellText(ListView, 2, 0), "anything");

  // With no rows left, reads give empty text and EditCell opens nothing.
  Grid.ClearGrid();
  EXPECT_EQ(Grid.GetRowCount(), 0);
  EXPECT_EQ(ListView_GetItemCount(ListView), 0);
  EXPECT_EQ(Grid.GetCell(0, 0), "");
  Grid.EditCell(0, 0);
  EXPECT_FALSE(Grid.IsEditing());
}

TEST_F(EditGridTest, ClicksAndKeysEditTheCellTheyPointAt) {
  // A single click on a typed cell opens a visible Edit control that takes the focus.
  Click(0, 3);
  ASSERT_TRUE(Grid.IsEditing());
  EXPECT_EQ(ClassOf(Grid.Editor()), L"Edit");
  EXPECT_TRUE(IsWindowVisible(Grid.Editor()));
  EXPECT_EQ(GetFocus(), Grid.Editor());
  EXPECT_EQ(EditedCell(), std::make_pair(0, 3));
  EXPECT_EQ(GetFocus(), ListView) << "the focus goes back to the grid";

  // A pick cell opens a ComboBox whose list is already dropped down.
  Click(1, 4);
  ASSERT_TRUE(Grid.IsEditing());
  EXPECT_EQ(ClassOf(Grid.Editor()), L"ComboBox");
  EXPECT_TRUE(SendMessageW(Grid.Editor(), CB_GETDROPPEDSTATE, 0, 0)) << "the list drops down";
  EXPECT_EQ(EditedCell(), std::make_pair(1, 4));

  // A double-click opens the editor as well.
  Click(2, 5, WM_LBUTTONDBLCLK);
  EXPECT_EQ(EditedCell(), std::make_pair(2, 5));

  // The keyboard edits the focused row, in the column last edited or chosen with the arrows.
  ListView_SetItemState(ListView, 6, LVIS_FOCUSED, LVIS_FOCUSED);
  // F2 edits row 6, the focused row, in column 2, the column edited last.
  Key(ListView, VK_F2);
  EXPECT_EQ(EditedCell(), std::make_pair(2, 6));
  // Three Left presses from column 2 stop at column 0 instead of going past it.
  Key(ListView, VK_LEFT);
  Key(ListView, VK_LEFT);
  Key(ListView, VK_LEFT);
  EXPECT_EQ(Grid.FocusedColumn(), 0);
  Key(ListView, VK_RIGHT);
  // The MSG fields are window, message, wParam, lParam, time and point, as a dialog loop would
  // hand them over.
  MSG enter = {ListView, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  // true tells the loop that the grid consumed the key and it must not be dispatched.
  EXPECT_TRUE(Grid.PreTranslate(enter));
  EXPECT_EQ(EditedCell(), std::make_pair(1, 6));
  Key(ListView, VK_RIGHT);
  Key(ListView, VK_RIGHT);
  EXPECT_EQ(Grid.FocusedColumn(), 2);
  // Enter sent straight to the list view also edits the focused column.
  Key(ListView, VK_RETURN);
  EXPECT_EQ(EditedCell(), std::make_pair(2, 6));
  // Esc on the grid itself is not the grid's.
  MSG escape = {ListView, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
  // false leaves Esc to the dialog, for example to cancel it.
  EXPECT_FALSE(Grid.PreTranslate(escape));
}

TEST_F(EditGridTest, ATypedCellIsAcceptedByEnterOrLeavingAndCancelledByEsc) {
  // Each case ends the edit in one way and names the value the cell must keep.
  struct TCase {
    const char* what;
    std::function<void()> end;
    const char* kept;
  };
  const TCase cases[] = {
      {"Enter", [this] { Key(Grid.Editor(), VK_RETURN); }, "new"},
      {"Esc", [this] { Key(Grid.Editor(), VK_ESCAPE); }, "old"},
      {"Enter seen by a dialog's loop",
       [this] {
         EXPECT_TRUE(Grid.PreTranslate({Grid.Editor(), WM_KEYDOWN, VK_RETURN, 1, 0, {}}));
       },
       "new"},
      {"Esc seen by a dialog's loop",
       [this] {
         EXPECT_TRUE(Grid.PreTranslate({Grid.Editor(), WM_KEYDOWN, VK_ESCAPE, 1, 0, {}}));
       },
       "old"},
      {"the focus moving elsewhere", [this] { SetFocus(Elsewhere); }, "new"},
      {"another cell being edited", [this] { Click(0, 4); }, "new"},
      {"the grid scrolling", [this] { SendMessageW(ListView, WM_VSCROLL, SB_LINEDOWN, 0); },
       "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same 100 rows.
    Grid.SetRowCount(100);
    Grid.SetCell(0, 2, "old");
    Grid.EditCell(0, 2);
    const HWND editor = Grid.Editor();
    ASSERT_NE(editor, nullptr);
    // The editor opens holding the cell's current value.
    EXPECT_EQ(WindowText(editor), "old");
    SetWindowTextW(editor, L"new");
    c.end();
    EXPECT_EQ(Grid.GetCell(0, 2), c.kept);
    EXPECT_EQ(ListViewCellText(ListView, 0, 2), c.kept);
    // Called even when the case already ended the edit. Afterwards the editor must be hidden in
    // every case.
    Grid.CancelEdit();
    EXPECT_FALSE(IsWindowVisible(editor));
  }
  // The other cells never change.
  Grid.SetCell(0, 2, "");
  // The cell clicked in one case, (0, 4), was left unaccepted by CancelEdit, so (0, 2) was the
  // only cell ever changed.
  EXPECT_EQ(ChangedCell(Grid), std::make_pair(-1, -1));
}

// Both kinds of drop-down cell, ended every way there is. Esc closes the open list first;
// that close-up must not count as a choice while the edit is already being cancelled.
TEST_F(EditGridTest, APickedCellTakesTheChosenEntryOrKeepsItsValue) {
  struct TColumnCase {
    int col;
    const char* old;
    int oldIndex;
    std::function<std::string(int)> valueOf;  // the cell's value for an entry's index
    std::function<std::string(int)> shownOf;
  };
  // Both old values select entry 1: "1" by index in column 1, "beta" by text in column 2.
  const TColumnCase columns[] = {
      {1, "1", 1, [](int i) { return IntToStr(i); }, [](int i) { return kParameterChecks[static_cast<std::size_t>(i)]; }},
      {2, "beta", 1, [](int i) { return kTargets[static_cast<std::size_t>(i)]; },
       [](int i) { return kTargets[static_cast<std::size_t>(i)]; }},
  };
  struct TEnd {
    const char* what;
    int choose;  // the entry selected before the edit ends; -1: none
    std::function<void()> end;
    bool accepted;
  };
  // "choose" is selected before the end action. It becomes the value only when "accepted" is true;
  // otherwise the old value stays.
  const TEnd ends[] = {
      {"Enter", 3, [this] { Key(Grid.Editor(), VK_RETURN); }, true},
      {"Esc", 3, [this] { Key(Grid.Editor(), VK_ESCAPE); }, false},
      {"closing the list", 2,
       [this] { SendMessageW(Grid.Editor(), CB_SHOWDROPDOWN, FALSE, 0); }, true},
      {"closing the list with nothing chosen", -1,
       [this] { SendMessageW(Grid.Editor(), CB_SHOWDROPDOWN, FALSE, 0); }, false},
      {"the focus moving elsewhere", 0, [this] { SetFocus(Elsewhere); }, true},
  };
  for (const auto& column : columns) {
    for (const auto& end : ends) {
      SCOPED_TRACE(std::string(end.what) + " in column " + std::to_string(column.col));
      Grid.SetCell(column.col, 7, column.old);
      Grid.EditCell(column.col, 7);
      const HWND combo = Grid.Editor();
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4);
      EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), column.oldIndex);
      // -1 cast to WPARAM is the value a combo box reads as no selection, so it clears the
      // selection.
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(end.choose), 0);
      end.end();
      EXPECT_FALSE(Grid.IsEditing());
      EXPECT_FALSE(IsWindowVisible(combo));
      // Example: column 2 ended by closing the list gives entry 2, the third target, as both value
      // and text. Column 1 ended by Esc keeps "1" and shows entry 1.
      const int expected = end.accepted ? end.choose : column.oldIndex;
      EXPECT_EQ(Grid.GetCell(column.col, 7), column.valueOf(expected));
      EXPECT_EQ(ListViewCellText(ListView, column.col, 7), column.shownOf(expected));
    }
  }

  // A value that is no entry selects none, and stays when none is chosen.
  const std::pair<int, const char*> strangers[] = {{1, "9"}, {2, "Beta"}, {2, "omega"}};
  // "9" is past the entries, "Beta" differs from "beta" only in case, and "omega" is absent, so
  // the match is exact and case-sensitive.
  for (const auto& [col, value] : strangers) {
    SCOPED_TRACE(value);
    Grid.SetCell(col, 8, value);
    Grid.EditCell(col, 8);
    EXPECT_EQ(SendMessageW(Grid.Editor(), CB_GETCURSEL, 0, 0), -1);
    // Closing the list with nothing selected keeps the unmatched value as it was.
    SendMessageW(Grid.Editor(), CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(Grid.IsEditing());
    EXPECT_EQ(Grid.GetCell(col, 8), value);
  }
}

TEST_F(EditGridTest, TheDropDownShowsWholeEntriesAndItsFieldFitsTheRow) {
  const std::wstring longEntry =
      L"a target whose name is far wider than the column it is picked in";
  // One entry far wider than the 140-pixel column, next to a short one.
  Grid.SetChoices(2, {"short", Narrow(longEntry)});
  // A negative height asks for a character height of 20 pixels.
  const HFONT bigger = CreateFontW(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                   L"Tahoma");
  // In the list view's first font and in a bigger one set later.
  for (const HFONT font : {static_cast<HFONT>(nullptr), bigger}) {
    SCOPED_TRACE(font ? "bigger font" : "first font");
    // Passes each column again after a font change, so the editor must follow the list view's
    // current font.
    if (font) SendMessageW(ListView, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (int col : {1, 2}) {
      SCOPED_TRACE("column " + std::to_string(col));
      Grid.EditCell(col, 3);
      const HWND combo = Grid.Editor();
      ASSERT_NE(combo, nullptr);
      RECT row = {};
      ListView_GetSubItemRect(ListView, 3, col, LVIR_BOUNDS, &row);
      RECT field = {};
      GetWindowRect(combo, &field);
      // The closed combo must fit inside the row it covers.
      EXPECT_LE(field.bottom - field.top, row.bottom - row.top) << "the closed field";
      TEXTMETRICW metrics = {};
      const HDC dc = GetDC(combo);
      // The combo's own font is selected to measure its text height, and the old object is
      // restored before the DC is released.
      const HGDIOBJ old =
          SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)));
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, old);
      ReleaseDC(combo, dc);
      // An index of -1 asks for the height of the selection field, not of the list items.
      EXPECT_GE(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0),
                metrics.tmHeight)
          << "the field's text is not cut";

      COMBOBOXINFO info = {};
      info.cbSize = sizeof(info);
      ASSERT_TRUE(GetComboBoxInfo(combo, &info));
      RECT list = {};
      // The client width of the drop-down list is what its entries can use.
      GetClientRect(info.hwndList, &list);
      int widest = 0;
      const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        // Measures each entry in the combo's font; the widest must fit in the list.
        widest = std::max(widest, TextWidth(combo, text));
      }
      EXPECT_GT(list.right, widest) << "the drop-down list's room for its entries";
      // The list may be wider than the cell but never narrower, allowing for two edge widths of
      // border.
      EXPECT_GE(list.right, field.right - field.left - 2 * GetSystemMetrics(SM_CXEDGE))
          << "never narrower than the cell";
      // Ends the edit before the next column opens its own.
      Key(combo, VK_ESCAPE);
    }
  }
  // A null font returns the list view to the system font, so the font object is no longer selected
  // into it when deleted.
  SendMessageW(ListView, WM_SETFONT, 0, FALSE);
  DeleteObject(bigger);
}

class EditGridDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(InitTestControls()); }

  // Runs the steps one after another in the dialog's own loop: each step's posted input
  // is handled before the next step runs. A dialog still open after them fails the test.
  static void RunSteps(TDialog& dialog, std::vector<std::function<void(TDialog&)>> steps) {
    // Shared pointers keep the steps and the chain alive inside the posted callbacks after
    // RunSteps returns.
    auto remaining = std::make_shared<std::vector<std::function<void(TDialog&)>>>(std::move(steps));
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    *next = [&dialog, remaining, next](std::size_t i) {
      if (i == remaining->size()) {
        // Runs after the last step. A dialog still open fails the test and is cancelled, so
        // ShowModal returns.
        dialog.Post([&dialog] {
          ADD_FAILURE() << "the dialog was still open after the test's input";
          dialog.Cancel();
        });
        return;
      }
      dialog.Post([&dialog, remaining, next, i] {
        (*remaining)[i](dialog);
        // The next step is scheduled only after this one has run, and only while the dialog is
        // open, so closing the dialog ends the chain.
        if (dialog.IsRunning()) (*next)(i + 1);
      });
    };
    (*next)(0);
  }

  TMessageRecorder Recorder;
  // Built after Recorder, which it is given.
  TScopedMessageBoxSeam Seam{Recorder};
  TOwnerWindow Owner;
  TDialog Editor{SubroutineGridDialog(), SubroutineOptions()};
};

TEST_F(EditGridDialogTest, EnterAndEscInACellEndTheEditNotTheDialog) {
  TEditorValues values;
  // One row: a typed name, a second text and "2" in the third column.
  values.SetRows("vstParams", {{"old", "kept", "2"}});
  Editor.Fill(values);
  TEditGrid& grid = Editor.EditGrid("vstParams");
  std::vector<std::string> seen;
  // Records cell (0, 0) with " editing" when an edit is open and " closed" once the dialog has
  // ended.
  auto note = [&](TDialog& d) {
    seen.push_back(grid.GetCell(0, 0) + (grid.IsEditing() ? " editing" : "") +
                   (d.IsRunning() ? "" : " closed"));
  };
  Editor.OnShown = [&](TDialog& d) {
    RunSteps(d, {
                    [&](TDialog&) {
                      // The edit is ended by Esc, so "dropped" is discarded and the next step
                      // records "old".
                      grid.EditCell(0, 0);
                      SetWindowTextW(grid.Editor(), L"dropped");
                      PostMessageW(grid.Editor(), WM_KEYDOWN, VK_ESCAPE, 1);
                    },
                    [&](TDialog& d) {
                      note(d);
                      grid.EditCell(0, 0);
                      SetWindowTextW(grid.Editor(), L"typed");
                      // Enter keeps "typed", and the dialog stays open, which is the next step's "
                      // closed"-free note.
                      PostMessageW(grid.Editor(), WM_KEYDOWN, VK_RETURN, 1);
                    },
                    [&](TDialog& d) {
                      note(d);
                      grid.EditCell(2, 0);
                      // Esc on the third column's editor closes only that editor; the next note is
                      // still "typed".
                      PostMessageW(grid.Editor(), WM_KEYDOWN, VK_ESCAPE, 1);
                    },
                    [&](TDialog& d) {
                      note(d);
                      // Enter on the grid edits its focused cell instead of pressing OK.
                      SetFocus(grid.Handle());
                      // The last edit was in column 2, so two Left presses reach column 0, and
                      // Enter then opens (0, 0), seen as "typed editing".
                      PostMessageW(grid.Handle(), WM_KEYDOWN, VK_LEFT, 1);
                      PostMessageW(grid.Handle(), WM_KEYDOWN, VK_LEFT, 1);
                      PostMessageW(grid.Handle(), WM_KEYDOWN, VK_RETURN, 1);
                    },
                    [&](TDialog& d) {
                      note(d);
                      // The editor from the previous step is still open; OK then stores "last" and
                      // closes with mrOK.
                      SetWindowTextW(grid.Editor(), L"last");
                      // OK while a cell is edited keeps what was typed.
                      PostMessageW(d.Control("btnOK"), BM_CLICK, 0, 0);
                    },
                });
  };
  EXPECT_EQ(Editor.ShowModal(Owner.Handle()), TModalResult::mrOK);
  EXPECT_EQ(seen, (std::vector<std::string>{"old", "typed", "typed", "typed editing"}));
  EXPECT_FALSE(grid.IsEditing());
  TEditorValues back;
  Editor.Read(back);
  // The first two columns and the index survive the edits, with only the name replaced.
  EXPECT_EQ(back.Rows("vstParams").at(0), (TStrings{"last", "kept", "2"}));

  // Cancel drops an edit under way.
  Editor.OnShown = [&](TDialog& d) {
    // The same dialog and grid are shown again, and Cancel arrives while a cell is being edited.
    RunSteps(d, {[&](TDialog& d) {
               grid.EditCell(0, 0);
               SetWindowTextW(grid.Editor(), L"dropped");
               d.Cancel();
             }});
  };
  EXPECT_EQ(Editor.ShowModal(Owner.Handle()), TModalResult::mrCancel);
  EXPECT_FALSE(grid.IsEditing());
  // The dropped text was never stored; the value from the first showing remains.
  EXPECT_EQ(grid.GetCell(0, 0), "last");
}

TEST_F(EditGridDialogTest, Screenshot) {
  TEditorValues values;
  values.SetText("edtName", "CopyFiles");
  values.SetText("memDescr", "Copies the files of a folder");
  // Third-column values are indices into that column's entries.
  values.SetRows("vstParams", {{"Source", "The folder to copy", "2"},
                               {"Target", "Where the copies go", "3"},
                               {"Mode", "", "0"}});
  values.SetRows("vstDispatcher", {{"1", "CopyFiles", ""}, {"2", "End", ""}});
  Editor.Fill(values);
  TEditGrid& grid = Editor.EditGrid("vstParams");
  bool written = false;
  Editor.OnShown = [&](TDialog& d) {
    RunSteps(d, {
                    [&](TDialog&) {
                      // The long text stays in the open editor, so the capture shows an edit under
                      // way.
                      grid.EditCell(1, 1);
                      SetWindowTextW(grid.Editor(), L"Where the copies go, created when missing");
                    },
                    [&](TDialog& d) {
                      // Forces a repaint of the dialog and all its children before capturing.
                      RedrawWindow(d.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                      WritePngFile(ScreenshotFolder() / "edit-grid.png", CaptureClient(d.Handle()));
                      // Opening another cell ends the typed edit and opens a drop-down for the
                      // second capture.
                      grid.EditCell(2, 0);
                    },
                    [&](TDialog& d) {
                      COMBOBOXINFO combo = {};
                      combo.cbSize = sizeof(combo);
                      GetComboBoxInfo(grid.Editor(), &combo);
                      RedrawWindow(d.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                      // Paints the dropped list before it is captured along with the dialog.
                      UpdateWindow(combo.hwndList);
                      WritePngFile(ScreenshotFolder() / "edit-grid-drop-down.png",
                                   CaptureClient(d.Handle()));
                      written = true;
                      // Cancel ends the dialog before RunSteps' final check, which would otherwise
                      // fail.
                      d.Cancel();
                    },
                });
  };
  Editor.ShowModal(Owner.Handle());
  // Shows that the last step ran and both images were written.
  EXPECT_TRUE(written);
}

}  // namespace
}  // namespace palvetta
