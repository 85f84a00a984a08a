/*
 * Turns a Win32 list view into an editable grid. Every cell's value is kept as a string in FRows
 * and shown through DisplayText, so a pick-index cell stores an entry number but shows that
 * entry's text. EditCell lays a hidden EDIT or drop-down COMBOBOX child over the cell, and
 * StopEdit writes the result back through SetCell and hides it. Subclass procedures on the list
 * view and on both editors route clicks, keys, scrolling, resizing and focus loss into EditCell
 * and StopEdit, with FStopping keeping those paths from re-entering each other. PreTranslate lets
 * a message loop hand key-downs to the grid before dialog handling sees them.
 */
#include "gui/win/edit_grid.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "base/win/wide.h"
#include "gui/win/escaped_exceptions.h"
#include "gui/win/window.h"

namespace palvetta {
namespace {

// One id serves all three subclasses; each removal names its procedure as well, which tells them
// apart.
constexpr UINT_PTR kSubclassId = 1;
constexpr int kEditId = 1;
constexpr int kComboId = 2;
// Room below the drop-down's field for its list, in rows of the grid.
constexpr int kDropDownRows = 8;

// -1 for anything but a whole decimal number.
int IndexOf(std::string_view text) {
  // from_chars must consume the whole text: "7" gives 7, while "7x" stops at 'x' and gives -1. An
  // empty or out-of-range text sets an error and gives -1.
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

// Posted to the list view to open the drop-down again after the click that closed it.
UINT ReopenMessage() {
  // Registered on the first call only; the function-local static makes later calls return the same
  // id.
  static const UINT message = RegisterWindowMessageW(L"PalvettaEditGridReopenList");
  return message;
}

bool IsWithin(HWND window, HWND ancestor) {
  // A null window is never within. IsChild also accepts deeper descendants, so keys sent to a
  // child of an editor still count as the editor's.
  return window && (window == ancestor || IsChild(ancestor, window));
}

// Hidden until a cell is edited.
HWND CreateEditor(HWND parent, const wchar_t* className, DWORD style, int id) {
  return CreateControl(
      {.Parent = parent, .ClassName = className, .Style = style, .Id = id, .Hidden = true});
}

}  // namespace

// FChoices and FRowChoices get one slot per column, so indexing either by a valid column is always
// in range.
TEditGrid::TEditGrid(HWND listView, std::vector<TGridColumn> columns)
    : FList(listView),
      FColumns(std::move(columns)),
      FChoices(FColumns.size()),
      FRowChoices(FColumns.size()) {
  ListView_SetExtendedListViewStyle(FList, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (std::size_t i = 0; i < FColumns.size(); ++i) {
    std::wstring caption = Widen(FColumns[i].Caption);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // pszText points into caption, which lives until InsertColumn has copied the text.
    column.pszText = caption.data();
    column.cx = 100;
    ListView_InsertColumn(FList, static_cast<int>(i), &column);
  }
  // The editors are children of the list view, so the list-view client coordinates from CellRect
  // place them directly over a cell.
  FEdit = CreateEditor(FList, L"EDIT", WS_BORDER | ES_AUTOHSCROLL, kEditId);
  FCombo = CreateEditor(FList, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, kComboId);
  // The same grid pointer is the reference data of all three subclasses; the procedures cast it
  // back.
  const auto self = reinterpret_cast<DWORD_PTR>(this);
  SetWindowSubclass(FList, &TEditGrid::ListProc, kSubclassId, self);
  SetWindowSubclass(FEdit, &TEditGrid::EditorProc, kSubclassId, self);
  SetWindowSubclass(FCombo, &TEditGrid::EditorProc, kSubclassId, self);
}

TEditGrid::~TEditGrid() {
  // ListProc clears FList on WM_NCDESTROY, and the child editors are destroyed with the list view.
  if (!FList) return;  // the list view, and with it the editors, went first
  // Nothing may call back into a grid that is going.
  FStopping = true;
  RemoveWindowSubclass(FEdit, &TEditGrid::EditorProc, kSubclassId);
  RemoveWindowSubclass(FCombo, &TEditGrid::EditorProc, kSubclassId);
  RemoveWindowSubclass(FList, &TEditGrid::ListProc, kSubclassId);
  DestroyWindow(FEdit);
  DestroyWindow(FCombo);
}

bool TEditGrid::IsCell(int col, int row) const {
  return col >= 0 && col < ColumnCount() && row >= 0 && row < GetRowCount();
}

std::string TEditGrid::DefaultValue(int col) const {
  // A pick-index column starts at entry 0; every other kind starts empty.
  return FColumns[static_cast<std::size_t>(col)].Kind == TGridColumnKind::gcPickIndex ? "0" : "";
}

const TStrings& TEditGrid::PickEntries(int col) const {
  const auto c = static_cast<std::size_t>(col);
  // Pick-index columns use their fixed Entries. Other kinds use FChoices, which SetChoices or a
  // per-row provider run by EditCell fills.
  return FColumns[c].Kind == TGridColumnKind::gcPickIndex ? FColumns[c].Entries : FChoices[c];
}

std::string TEditGrid::DisplayText(int col, const std::string& value) const {
  const TGridColumn& column = FColumns[static_cast<std::size_t>(col)];
  if (column.Kind != TGridColumnKind::gcPickIndex) return value;
  // With Entries {"Red","Green"}, "1" shows "Green", while "2", "-1" or "x" show nothing.
  const int index = IndexOf(value);
  if (index < 0 || index >= static_cast<int>(column.Entries.size())) return {};
  return column.Entries[static_cast<std::size_t>(index)];
}

void TEditGrid::ShowCell(int col, int row) {
  // No bounds check here: callers pass a valid cell.
  std::wstring text =
      Widen(DisplayText(col, FRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]));
  ListView_SetItemText(FList, row, col, text.data());
}

void TEditGrid::ClearGrid() { SetRowCount(0); }

void TEditGrid::SetRowCount(int count) {
  CancelEdit();  // its cell may be gone
  TStrings empty;
  // A template row of defaults: for text, pick-index and text columns it is {"", "0", ""}.
  for (int c = 0; c < ColumnCount(); ++c) empty.push_back(DefaultValue(c));
  // A negative count gives no rows.
  FRows.assign(static_cast<std::size_t>(std::max(0, count)), empty);
  // Redraw stays off while every item is deleted and reinserted; it is turned back on and the
  // whole view invalidated afterwards.
  SendMessageW(FList, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(FList);
  for (int r = 0; r < GetRowCount(); ++r) {
    LVITEMW item = {};
    item.iItem = r;
    ListView_InsertItem(FList, &item);
    for (int c = 0; c < ColumnCount(); ++c) {
      // New items have empty subitems, so only non-empty defaults (pick-index columns) need text;
      // with empty Entries those still show nothing.
      if (!empty[static_cast<std::size_t>(c)].empty()) ShowCell(c, r);
    }
  }
  SendMessageW(FList, WM_SETREDRAW, TRUE, 0);
  // Row heights can only be measured once row 0 exists, so the fit is redone after the rows are
  // rebuilt.
  FitRowsToPickField();
  InvalidateRect(FList, nullptr, TRUE);
}

void TEditGrid::SetCell(int col, int row, std::string_view value) {
  // Out-of-range cells are ignored. The column kind is not checked, so a pick-index cell given
  // text that is no valid index shows empty.
  if (!IsCell(col, row)) return;
  FRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::string(value);
  ShowCell(col, row);
}

std::string TEditGrid::GetCell(int col, int row) const {
  if (!IsCell(col, row)) return {};
  return FRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TEditGrid::SetCellInt(int col, int row, int value) {
  // Only pick-index cells take a number; it is stored as decimal text, and a negative or too-large
  // one then shows empty.
  if (!IsCell(col, row) || FColumns[static_cast<std::size_t>(col)].Kind != TGridColumnKind::gcPickIndex) {
    return;
  }
  SetCell(col, row, IntToStr(value));
}

int TEditGrid::GetCellInt(int col, int row) const {
  if (!IsCell(col, row) || FColumns[static_cast<std::size_t>(col)].Kind != TGridColumnKind::gcPickIndex) {
    return 0;
  }
  // Stored text that is no number, or is negative, reads as 0: "abc" gives IndexOf -1 and then 0.
  // An index past the entries is returned as it is.
  return std::max(0, IndexOf(GetCell(col, row)));
}

void TEditGrid::SetChoices(int col, TStrings choices) {
  // Only pick-text columns accept a choice list; any other column ignores it.
  if (col < 0 || col >= ColumnCount() ||
      FColumns[static_cast<std::size_t>(col)].Kind != TGridColumnKind::gcPickText) {
    return;
  }
  FChoices[static_cast<std::size_t>(col)] = std::move(choices);
}

// The provider is called each time a cell of this column is edited, and its result replaces the
// column's FChoices.
void TEditGrid::SetRowChoices(int col, std::function<TStrings(int row)> choices) {
  if (col < 0 || col >= ColumnCount() ||
      FColumns[static_cast<std::size_t>(col)].Kind != TGridColumnKind::gcPickText) {
    return;
  }
  FRowChoices[static_cast<std::size_t>(col)] = std::move(choices);
}

HWND TEditGrid::Editor() const {
  // Null when nothing is edited. Text columns use the edit control; every other editable kind uses
  // the combo box.
  if (!FEditing) return nullptr;
  return FColumns[static_cast<std::size_t>(FEditCol)].Kind == TGridColumnKind::gcText ? FEdit
                                                                                         : FCombo;
}

RECT TEditGrid::CellRect(int col, int row) const {
  RECT cell = {};
  ListView_GetSubItemRect(FList, row, col, LVIR_BOUNDS, &cell);
  // The first column's bounds are the whole row's.
  if (col == 0) cell.right = cell.left + ListView_GetColumnWidth(FList, 0);
  return cell;
}

void TEditGrid::EditCell(int col, int row) {
  // FStopping refuses a new edit while one is being stopped or the grid is going.
  if (!IsCell(col, row) || FStopping) return;
  if (FColumns[static_cast<std::size_t>(col)].Kind == TGridColumnKind::gcFixed) return;
  // The per-row choices are fetched before AcceptEdit runs.
  if (const auto& choicesOf = FRowChoices[static_cast<std::size_t>(col)]) {
    FChoices[static_cast<std::size_t>(col)] = choicesOf(row);
  }
  AcceptEdit();
  FFocusColumn = col;
  // Item -1 means every item: all rows lose selection and focus, and then only the edited row gets
  // both.
  ListView_SetItemState(FList, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetItemState(FList, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(FList, row, FALSE);
  // Changing the image list changes row heights, so this runs before the cell's rectangle is read.
  FitRowsToPickField();
  FEditCol = col;
  FEditRow = row;
  // Editor() reads FEditCol once FEditing is true, so both are set before the editor opens and
  // takes the focus.
  FEditing = true;
  const RECT cell = CellRect(col, row);
  const std::string value = GetCell(col, row);
  if (FColumns[static_cast<std::size_t>(col)].Kind == TGridColumnKind::gcText) {
    OpenTextEditor(cell, value);
  } else {
    OpenPickEditor(cell, col, value);
  }
}

void TEditGrid::OpenTextEditor(const RECT& cell, const std::string& value) {
  // The edit takes the list view's current font on every opening.
  SendMessageW(FEdit, WM_SETFONT, SendMessageW(FList, WM_GETFONT, 0, 0), FALSE);
  SetWindowTextUtf8(FEdit, value);
  // Moved without repainting; ShowWindow paints it in place.
  MoveWindow(FEdit, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, FALSE);
  ShowWindow(FEdit, SW_SHOW);
  SetFocus(FEdit);
  // All text is selected, so typing replaces the old value.
  SendMessageW(FEdit, EM_SETSEL, 0, -1);
}

// Makes rows at least as tall as the combo box's field by giving the list view a 1-pixel-wide,
// empty small image list of that height. Grids without pick columns are left alone.
void TEditGrid::FitRowsToPickField() {
  const bool picks = std::any_of(FColumns.begin(), FColumns.end(), [](const TGridColumn& c) {
    return c.Kind == TGridColumnKind::gcPickIndex || c.Kind == TGridColumnKind::gcPickText;
  });
  if (!picks) return;
  const auto font = reinterpret_cast<HFONT>(SendMessageW(FList, WM_GETFONT, 0, 0));
  // The combo gets the list's font only on the first call or after that font changes; the field
  // height is measured after this, as a font change alters it.
  if (font != FFittedFont || !FFittedRows) {
    FFittedFont = font;
    FFittedRows = true;
    SendMessageW(FCombo, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  RECT field = {};
  GetWindowRect(FCombo, &field);
  const int fieldHeight = field.bottom - field.top;
  // A list view's rows are as high as its small images (and its text), give or take its
  // own spacing: an empty image list that high, corrected once by what a row measures.
  int imageHeight = fieldHeight;
  // At most two passes, each measuring row 0. Example: field 24, current images 20 high, row 22
  // high gives missing 2 and a new list max(24, 20 + 2) = 24 high; the second pass returns once
  // the row is tall enough. Without rows nothing happens, so SetRowCount and EditCell run this
  // again.
  for (int attempt = 0; attempt < 2 && GetRowCount() > 0; ++attempt) {
    RECT row = {};
    ListView_GetItemRect(FList, 0, &row, LVIR_BOUNDS);
    const int missing = fieldHeight - (row.bottom - row.top);
    // Rows are never made shorter: a row already as tall as the field ends the fit.
    if (missing <= 0) return;
    if (const HIMAGELIST current = ListView_GetImageList(FList, LVSIL_SMALL)) {
      int width = 0;
      int height = 0;
      ImageList_GetIconSize(current, &width, &height);
      imageHeight = std::max(fieldHeight, height + missing);
    }
    const HIMAGELIST rows = ImageList_Create(1, imageHeight, ILC_COLOR32, 0, 1);
    // If no image list can be made, the rows stay as they are.
    if (!rows) return;
    // The list view destroys the list it holds when it goes; the one replaced is ours.
    if (const HIMAGELIST old = ListView_SetImageList(FList, rows, LVSIL_SMALL)) {
      ImageList_Destroy(old);
    }
  }
}

int TEditGrid::DroppedWidth(const TStrings& entries) const {
  // Text is measured in the combo's own font; the old font is selected back before the DC is
  // released.
  const HDC dc = GetDC(FCombo);
  const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(FCombo, WM_GETFONT, 0, 0));
  const HGDIOBJ old = SelectObject(dc, font);
  int widest = 0;
  for (const auto& entry : entries) {
    const std::wstring text = Widen(entry);
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    widest = std::max<int>(widest, size.cx);
  }
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(FCombo, dc);
  const UINT dpi = GetDpiForWindow(FList);
  // The list's frame, the room the list leaves beside each entry, and its scroll bar
  // when the entries do not all fit.
  int width = widest + 2 * (GetSystemMetricsForDpi(SM_CXEDGE, dpi) + metrics.tmAveCharWidth);
  if (static_cast<int>(entries.size()) > kDropDownRows) {
    width += GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
  }
  return width;
}

void TEditGrid::OpenPickEditor(const RECT& cell, int col, const std::string& value) {
  // FitRowsToPickField gave the drop-down the list view's font.
  SendMessageW(FCombo, CB_RESETCONTENT, 0, 0);
  const TStrings& entries = PickEntries(col);
  for (const auto& entry : entries) {
    // The temporary wide string lives until the end of this statement, past CB_ADDSTRING.
    SendMessageW(FCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(entry).c_str()));
  }
  // The list is at least as wide as the cell, and wider when an entry needs it.
  SendMessageW(FCombo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(DroppedWidth(entries)), 0);
  // The entry the cell holds: by index, or by exact text (CB_FINDSTRINGEXACT ignores case).
  int selected = -1;
  if (FColumns[static_cast<std::size_t>(col)].Kind == TGridColumnKind::gcPickIndex) {
    selected = IndexOf(value);
  } else {
    const auto found = std::find(entries.begin(), entries.end(), value);
    if (found != entries.end()) selected = static_cast<int>(found - entries.begin());
  }
  // An index past the last entry becomes -1, which shows no selection.
  if (selected >= static_cast<int>(entries.size())) selected = -1;
  SendMessageW(FCombo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  // The field keeps the height of its font (the rows were made as high); its item
  // height is never set, as a combo box then keeps it through later font changes.
  const int height = cell.bottom - cell.top;
  // The window's height includes the dropped list: a 24-pixel cell gives 24 × 9 = 216, leaving
  // eight rows of room below the field.
  MoveWindow(FCombo, cell.left, cell.top, cell.right - cell.left, height * (1 + kDropDownRows),
             FALSE);
  ShowWindow(FCombo, SW_SHOW);
  SetFocus(FCombo);
  // The list opens at once, so one click both starts the edit and drops the list.
  SendMessageW(FCombo, CB_SHOWDROPDOWN, TRUE, 0);
}

// accept writes the editor's value back; focusLeaving is true when focus is already going
// elsewhere, so it is not pulled back to the list. FStopping stops the close-up and kill-focus
// notifications sent from inside this call from stopping the edit again.
void TEditGrid::StopEdit(bool accept, bool focusLeaving) {
  if (!FEditing || FStopping) return;
  FStopping = true;
  const HWND editor = Editor();
  if (accept) {
    const TGridColumnKind kind = FColumns[static_cast<std::size_t>(FEditCol)].Kind;
    if (kind == TGridColumnKind::gcText) {
      SetCell(FEditCol, FEditRow, WindowText(FEdit));
    } else {
      // With no selection (-1) or an index past the entries, the cell stays unchanged even when
      // accepting.
      const int chosen = static_cast<int>(SendMessageW(FCombo, CB_GETCURSEL, 0, 0));
      const TStrings& entries = PickEntries(FEditCol);
      if (chosen >= 0 && chosen < static_cast<int>(entries.size())) {
        SetCell(FEditCol, FEditRow,
                kind == TGridColumnKind::gcPickIndex ? IntToStr(chosen)
                                                     : entries[static_cast<std::size_t>(chosen)]);
      }
    }
  }
  if (editor == FCombo) SendMessageW(FCombo, CB_SHOWDROPDOWN, FALSE, 0);
  if (!focusLeaving && GetFocus() == editor) SetFocus(FList);
  ShowWindow(editor, SW_HIDE);
  // Cleared so that a later close-up is not taken for the second click of the opening one.
  FOpeningClick.reset();
  FEditing = false;
  FStopping = false;
}

// For a combo, the time and screen position of the opening click are kept, to tell the second
// press of a double-click from a click that picks an entry.
void TEditGrid::EditClickedCell(int col, int row) {
  EditCell(col, row);
  if (Editor() != FCombo) return;
  const DWORD at = GetMessagePos();
  // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so positions left of or above the primary monitor
  // stay correct.
  FOpeningClick = TOpeningClick{GetMessageTime(), {GET_X_LPARAM(at), GET_Y_LPARAM(at)}};
}

bool TEditGrid::IsSecondClickOfOpening() const {
  if (!FOpeningClick) return false;
  const DWORD at = GetMessagePos();
  const UINT dpi = GetDpiForWindow(FList);
  // The unsigned difference stays right when the message clock wraps. The position test is a box
  // centred on the first click: with SM_CXDOUBLECLK 4, within 2 pixels either way.
  return static_cast<UINT>(GetMessageTime() - FOpeningClick->Time) <= GetDoubleClickTime() &&
         std::abs(GET_X_LPARAM(at) - FOpeningClick->At.x) <=
             GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) / 2 &&
         std::abs(GET_Y_LPARAM(at) - FOpeningClick->At.y) <=
             GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi) / 2;
}

void TEditGrid::EditKeyboardCell() {
  // The focused row, or row 0 when none has focus; the column is the one Left and Right moved to.
  int row = ListView_GetNextItem(FList, -1, LVNI_FOCUSED);
  if (row < 0) row = 0;
  EditCell(FFocusColumn, row);
}

// Enter accepts, Esc cancels; both return focus to the list. Other keys are left to the editor.
bool TEditGrid::HandleEditorKey(WPARAM key) {
  if (key == VK_RETURN) {
    StopEdit(true, false);
    return true;
  }
  if (key == VK_ESCAPE) {
    StopEdit(false, false);
    return true;
  }
  return false;
}

bool TEditGrid::PreTranslate(const MSG& message) {
  // Only key-downs, and nothing after the list view has gone.
  if (message.message != WM_KEYDOWN || !FList) return false;
  if (FEditing && IsWithin(message.hwnd, Editor())) return HandleEditorKey(message.wParam);
  // Returning true tells the loop the key was used and is not to be dispatched.
  if (message.hwnd == FList && message.wParam == VK_RETURN && GetRowCount() > 0) {
    EditKeyboardCell();
    return true;
  }
  return false;
}

LRESULT CALLBACK TEditGrid::EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
  // An exception is handed to the handler and the message answered with 0.
  return GuardUiCall<LRESULT>(0, [&]() -> LRESULT {
    auto* grid = reinterpret_cast<TEditGrid*>(self);
    switch (message) {
      case WM_GETDLGCODE: {
        // Enter and Esc belong to the editor, not to a dialog around the grid; Tab still
        // leaves it.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        // The control's own dialog code first, with Enter and Esc added to it; lParam can be null
        // when no key message is being asked about.
        LRESULT code = DefSubclassProc(window, message, wParam, lParam);
        if (key && key->message == WM_KEYDOWN &&
            (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE)) {
          code |= DLGC_WANTMESSAGE;
        }
        return code;
      }
      case WM_KEYDOWN:
        // Covers editor keys that arrive without passing through PreTranslate.
        if (grid->FEditing && grid->HandleEditorKey(wParam)) return 0;
        break;
      case WM_CHAR:
        if (wParam == L'\r' || wParam == L'\x1b') return 0;  // no beep for the keys used above
        break;
      default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  });
}

LRESULT CALLBACK TEditGrid::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) {
  return GuardUiCall<LRESULT>(0, [&]() -> LRESULT {
    auto* grid = reinterpret_cast<TEditGrid*>(self);
    // The last message the list view gets: the subclass is removed and FList cleared, so the
    // destructor skips its cleanup.
    if (message == WM_NCDESTROY) {
      RemoveWindowSubclass(window, &TEditGrid::ListProc, kSubclassId);
      grid->FList = nullptr;
      grid->FEditing = false;
      return DefSubclassProc(window, message, wParam, lParam);
    }
    return grid->HandleListMessage(message, wParam, lParam);
  });
}

LRESULT TEditGrid::HandleListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // A registered id is not a constant and cannot be a case label. The list reopens only while the
  // combo still edits.
  if (message == ReopenMessage()) {
    if (FEditing && Editor() == FCombo) SendMessageW(FCombo, CB_SHOWDROPDOWN, TRUE, 0);
    return 0;
  }
  switch (message) {
    case WM_COMMAND: {
      const auto source = reinterpret_cast<HWND>(lParam);
      if (source != FEdit && source != FCombo) break;
      const int code = HIWORD(wParam);
      // Focus leaving either editor accepts the value without taking focus back.
      if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS) {
        StopEdit(true, true);
      } else if (code == CBN_CLOSEUP) {
        if (IsSecondClickOfOpening()) {
          // A double-click opens the list as a single click does. Opened again once the
          // combo has finished closing it.
          FOpeningClick.reset();
          PostMessageW(FList, ReopenMessage(), 0, 0);
        } else {
          // A close-up that is not a double-click's second press ends the edit, keeping the chosen
          // entry.
          StopEdit(true, false);
        }
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Default handling runs first, so the list view has selected and taken capture before the
      // checks below.
      const LRESULT result = DefSubclassProc(FList, message, wParam, lParam);
      LVHITTESTINFO hit = {};
      // Client coordinates are signed 16-bit values.
      hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // Every press drops a cell still pending from an earlier one.
      FPendingCol = FPendingRow = -1;
      if (ListView_SubItemHitTest(FList, &hit) >= 0 && (hit.flags & LVHT_ONITEM)) {
        // A list view that still holds the mouse releases it on button-up, which would
        // close a drop-down opened now: the edit then waits for the button-up.
        if (GetCapture() == FList) {
          FPendingCol = hit.iSubItem;
          FPendingRow = hit.iItem;
        } else {
          EditClickedCell(hit.iSubItem, hit.iItem);
        }
      }
      return result;
    }
    case WM_LBUTTONUP: {
      const LRESULT result = DefSubclassProc(FList, message, wParam, lParam);
      // std::exchange takes the pending cell and clears it, so only one button-up can start its
      // edit.
      const int col = std::exchange(FPendingCol, -1);
      const int row = std::exchange(FPendingRow, -1);
      if (col >= 0) EditClickedCell(col, row);
      return result;
    }
    case WM_KEYDOWN:
      if (wParam == VK_F2 || wParam == VK_RETURN) {
        // With no rows, F2 and Enter are still swallowed.
        if (GetRowCount() > 0) EditKeyboardCell();
        return 0;
      }
      if (wParam == VK_LEFT || wParam == VK_RIGHT) {
        // Left and Right only move the column the next keyboard edit uses; the list view never
        // sees them. With 3 columns at column 2, Right gives clamp(3, 0, 2) = 2.
        FFocusColumn = std::clamp(FFocusColumn + (wParam == VK_LEFT ? -1 : 1), 0,
                                  std::max(0, ColumnCount() - 1));
        return 0;
      }
      break;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_SIZE:
      // The editor would no longer lie over its cell.
      AcceptEdit();
      break;
    case WM_NOTIFY: {
      // A column being resized moves the cell away from under the editor.
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // Both wide and narrow header codes are handled.
      if (header->hwndFrom == ListView_GetHeader(FList) &&
          (header->code == HDN_BEGINTRACKW || header->code == HDN_BEGINTRACKA ||
           header->code == HDN_ITEMCHANGEDW || header->code == HDN_ITEMCHANGEDA)) {
        AcceptEdit();
      }
      break;
    }
    default:
      break;
  }
  return DefSubclassProc(FList, message, wParam, lParam);
}

}  // namespace palvetta
