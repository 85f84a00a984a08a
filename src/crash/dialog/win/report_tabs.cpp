/*
 * Builds a tab control over a rectangle of the parent, with one tab per caption from TabCaptions,
 * and shows the selected tab's content in a single child view: an owner-drawn report list or a
 * read-only multiline edit, both held in FEdit. UpdateException and ReportChanged run Refresh,
 * which re-reads the report, reconciles the tabs, restores a selection and rebuilds the view only
 * when its content changed. HandleNotify does the same rebuild on a tab change. Both windows are
 * subclassed with this object in GWLP_USERDATA: the tab control, as the view's parent, gets the
 * list's WM_DRAWITEM for DrawRow and paints the edit white, and Ctrl+C in either copies the
 * report.
 */
#include "crash/dialog/win/report_tabs.h"

#include <shellscalingapi.h>
#include <windows.h>

#include <algorithm>

#include "crash/dialog/column_widths.h"
#include "crash/dialog/tab_contents.h"
#include "crash/dialog/row_colours.h"
#include "crash/dialog/table_rows.h"
#include "crash/process/win/folders.h"
#include "crash/report/win/guarded_window_message.h"

namespace palvetta {

namespace {

// The view's place in the tab's display area.
constexpr int kViewInsetLeft = 2;
constexpr int kViewInsetTop = 5;
constexpr int kViewInsetRightBottom = 3;
// The tab control stands out of the rectangle it is given by this much on every side.
constexpr int kTabsOutset = 2;
// A row's text: in from a cell's sides (the first cell's left), and down from its top.
constexpr int kCellIndent = 4;
constexpr int kFirstCellIndent = 6;
constexpr int kTextTop = 2;
// Height, before scaling, of the rule drawn along the bottom of a title row.
constexpr int kTitleRuleHeight = 2;
constexpr COLORREF kTitleRule = RGB(192, 192, 192);
constexpr COLORREF kSelectedTitleRule = RGB(160, 160, 160);
// Text colour of heading rows that are not titles.
constexpr COLORREF kHeadingText = RGB(96, 96, 96);
constexpr int kRowImageSize = 16;

// Valid because wchar_t is 16 bits on Windows; the pointer lives only as long as the string does.
const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Vertical effective DPI of the monitor nearest the parent. On failure or a zero result it gives
// 96, which makes Scaled return its input unchanged.
int ParentMonitorDpi(HWND parent) {
  UINT x = 0;
  UINT y = 0;
  if (SUCCEEDED(GetDpiForMonitor(MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &x, &y)) &&
      y > 0) {
    return static_cast<int>(y);
  }
  return 96;
}

// height is given at 96 DPI, and a negative height asks for character height rather than cell
// height. At 144 DPI, 11 becomes -MulDiv(11, 144, 96) = -17, since MulDiv rounds 16.5 up.
HFONT CreateViewFont(int height, int dpi, int weight, const wchar_t* face) {
  return CreateFontW(-MulDiv(height, dpi, 96), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// The dialog's font: Tahoma 11 pixels high at 96 dots per inch, else MS Sans Serif 12.
HFONT CreateDialogFont(int dpi, int weight) {
  HFONT font = CreateViewFont(11, dpi, weight, L"Tahoma");
  return font ? font : CreateViewFont(12, dpi, weight, L"MS Sans Serif");
}

// Bits per pixel times planes below 15 counts as low colour, as with 8-bit palette displays.
// 15-bit, 16-bit and deeper displays give false. The result picks the colours for cells, frames
// and row lines.
bool IsLowColourDisplay() {
  const HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  return bits < 15;
}

// Reads every name and its content while the list is locked, so the count and the items are read
// together. A null list gives an empty vector.
std::vector<TReportItem> ListItems(const std::shared_ptr<ISWFields>& list) {
  std::vector<TReportItem> items;
  if (!list) return items;
  list->Lock();
  const int count = list->GetItemCount();
  for (int i = 0; i < count; ++i) {
    const std::u16string name = list->GetItem(i);
    items.push_back({name, list->GetContent(name)});
  }
  list->Unlock();
  return items;
}

// Reads at most 255 characters of the tab's caption into a zeroed buffer.
std::u16string TabCaption(HWND tabs, int index) {
  wchar_t text[256] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = static_cast<int>(std::size(text));
  TabCtrl_GetItem(tabs, index, &item);
  return reinterpret_cast<const char16_t*>(text);
}

// Reads a list cell's text into a zeroed buffer of 4096 characters.
std::u16string ListText(HWND list, int row, int column) {
  wchar_t text[4096] = {};
  ListView_GetItemText(list, row, column, text, static_cast<int>(std::size(text)));
  return reinterpret_cast<const char16_t*>(text);
}

// GetKeyState is negative when Ctrl was down as this message was generated.
bool IsCopyKey(UINT message, WPARAM key) {
  return message == WM_KEYDOWN && key == 'C' && GetKeyState(VK_CONTROL) < 0;
}

// ExtTextOutW with ETO_OPAQUE and no text fills the rectangle with the background colour, so no
// brush is needed. It leaves that background colour set in the DC.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
  SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// The width of a single line of text as DrawTextW draws it in the selected font.
int DrawnWidth(HDC dc, const std::u16string& text) {
  RECT rect{};
  // DT_CALCRECT only measures and does not draw; a length of -1 means the text is null-terminated.
  DrawTextW(dc, Wide(text), -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  return rect.right - rect.left;
}

}  // namespace

// Common controls are set up before any window is made. The DPI is read once, so the fonts and
// every Scaled value keep the monitor the parent was on at this moment. FFont2 and FTitleFont2
// serve fixed-pitch tables.
TReportTabs::TReportTabs(HWND parent, const RECT& bounds) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  FDpi = ParentMonitorDpi(parent);
  FFont1.Reset(CreateDialogFont(FDpi, FW_NORMAL));
  FTitleFont1.Reset(CreateDialogFont(FDpi, FW_BOLD));
  FFont2.Reset(CreateViewFont(11, FDpi, FW_NORMAL, L"Courier New"));
  FTitleFont2.Reset(CreateViewFont(11, FDpi, FW_BOLD, L"Courier New"));
  FWhiteBrush.Reset(CreateSolidBrush(RGB(255, 255, 255)));
  // Empty: it gives the list's rows their height.
  const int imageSize = Scaled(kRowImageSize);
  FImageList.Reset(ImageList_Create(imageSize, imageSize, ILC_COLOR32 | ILC_MASK, 0, 0));
  FLowColour = IsLowColourDisplay();

  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  // With bounds of 10,10 to 210,110 the control covers 8,8 to 212,112, giving x 8 and width 204.
  FTabs = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                          bounds.left - kTabsOutset, bounds.top - kTabsOutset,
                          bounds.right - bounds.left + 2 * kTabsOutset, bounds.bottom - bounds.top + 2 * kTabsOutset,
                          parent, nullptr, instance, nullptr);
  // Without the tab control every later step does nothing: Refresh returns at once, and
  // HandleNotify finds no match.
  if (!FTabs) return;
  SendMessageW(FTabs, WM_SETFONT, reinterpret_cast<WPARAM>(FFont1.Get()), FALSE);
  // Stored before subclassing, so TabsProc finds this object on the first message it gets.
  SetWindowLongPtrW(FTabs, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Keeps the tab control's previous procedure, so TabsMessage can pass messages on and the
  // destructor can restore it.
  FOldListViewWndProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(FTabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TabsProc)));
}

TReportTabs::~TReportTabs() {
  // Makes CheckCurrentTab see no selected tab, so no view is built while the object is torn down.
  FShuttingDown = true;
  DestroyView();
  if (FTabs) {
    // Restored before DestroyWindow, so the destruction messages go to the original procedure and
    // not to TabsMessage.
    SetWindowLongPtrW(FTabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FOldListViewWndProc));
    DestroyWindow(FTabs);
  }
}

HWND TReportTabs::Handle() const { return FTabs; }

// Only for a list view on tab 0 with at least one row; otherwise it returns false and leaves both
// outputs untouched. needed is the first row's top, below the header, plus rows times row height.
// With a 20-pixel header and 5 rows of 17 pixels that is 105, set against the client height in
// has.
bool TReportTabs::HeaderViewHeights(int& needed, int& has) const {
  if (!FEdit || FColumns.empty() || FCurrentTab != 0) return false;
  const int rows = ListView_GetItemCount(FEdit);
  RECT first{};
  if (rows == 0 || !ListView_GetItemRect(FEdit, 0, &first, LVIR_BOUNDS)) return false;
  RECT client{};
  GetClientRect(FEdit, &client);
  // The rows start below the column header; the list's frame and a horizontal scroll bar
  // take what the window has beyond its client area.
  has = client.bottom - client.top;
  needed = first.top + rows * (first.bottom - first.top);
  return true;
}

// MulDiv rounds: at 120 DPI the first cell's indent of 6 becomes 7.5, rounded to 8.
int TReportTabs::Scaled(int pixels) const { return MulDiv(pixels, FDpi, 96); }

void TReportTabs::UpdateException(std::shared_ptr<TISWException> exception) {
  // Taken before the exception changes, so the same tab position can be chosen again once the tabs
  // are rebuilt.
  const int previousTab = FTabs ? TabCtrl_GetCurSel(FTabs) : -1;
  FExc = std::move(exception);
  Refresh(previousTab, true);
}

// Same exception, changed report: keeps the current tab and never jumps to the first tab of a leak
// report.
void TReportTabs::ReportChanged() { Refresh(FTabs ? TabCtrl_GetCurSel(FTabs) : -1, false); }

void TReportTabs::Refresh(int previousTab, bool newReport) {
  if (!FTabs) return;
  std::vector<TReportItem> header;
  std::vector<TReportItem> sections;
  ReadReport(header, sections);
  CheckTabs(header, sections);
  // A tab renamed (the call stack gaining further threads) was taken away with the
  // selection; the same place stays selected. A new leak report starts at its first tab.
  if (TabCtrl_GetCurSel(FTabs) < 0) SelectTab(newReport && IsLeakReport(header) ? 0 : previousTab);
  // Runs after the selection is restored, so the view follows the tab that ends up selected.
  CheckCurrentTab(header, sections);
}

// Handles only a selection change of this tab control, re-reading the report so the new tab shows
// current content. Any other notification returns false and leaves result untouched.
bool TReportTabs::HandleNotify(const NMHDR& header, LRESULT& result) {
  if (header.hwndFrom != FTabs || header.code != TCN_SELCHANGE) return false;
  std::vector<TReportItem> reportHeader;
  std::vector<TReportItem> sections;
  ReadReport(reportHeader, sections);
  CheckCurrentTab(reportHeader, sections);
  result = 0;
  return true;
}

void TReportTabs::ReadReport(std::vector<TReportItem>& header, std::vector<TReportItem>& sections) {
  // With no exception both vectors stay as the callers made them, which is empty.
  if (!FExc) return;
  header = ListItems(FExc->GetBugReportHeader());
  sections = ListItems(FExc->GetBugReportSections());
}

// Brings the tabs into line with the captions in two passes. The first deletes, from the end
// backwards, every tab whose caption is no longer wanted, so the indices still to be visited stay
// valid. The second inserts each caption missing at its index. Tabs A,B,D with captions A,C,D: B
// goes, then C is inserted at 1.
void TReportTabs::CheckTabs(const std::vector<TReportItem>& header, const std::vector<TReportItem>& sections) {
  const std::vector<std::u16string> captions = TabCaptions(header, sections);
  bool changed = false;
  for (int tab = TabCtrl_GetItemCount(FTabs) - 1; tab >= 0; --tab) {
    if (std::find(captions.begin(), captions.end(), TabCaption(FTabs, tab)) == captions.end()) {
      TabCtrl_DeleteItem(FTabs, tab);
      changed = true;
    }
  }
  for (size_t index = 0; index < captions.size(); ++index) {
    const int tab = static_cast<int>(index);
    if (tab < TabCtrl_GetItemCount(FTabs) && TabCaption(FTabs, tab) == captions[index]) continue;
    std::u16string caption = captions[index];
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // pszText is non-const, so a mutable copy is used; the control copies the text on insert.
    item.pszText = reinterpret_cast<wchar_t*>(caption.data());
    TabCtrl_InsertItem(FTabs, tab, &item);
    changed = true;
  }
  // Repaints only when a tab came or went, so an unchanged refresh causes no flicker.
  if (changed) InvalidateRect(FTabs, nullptr, TRUE);
}

void TReportTabs::SelectTab(int tab) {
  const int count = TabCtrl_GetItemCount(FTabs);
  if (count == 0) return;
  // A previous index beyond the last tab selects the last tab: 4 with three tabs gives 2. A -1
  // from an empty control selects the first.
  TabCtrl_SetCurSel(FTabs, std::clamp(tab, 0, count - 1));
}

void TReportTabs::CheckCurrentTab(const std::vector<TReportItem>& header, const std::vector<TReportItem>& sections) {
  const int tab = FShuttingDown ? -1 : TabCtrl_GetCurSel(FTabs);
  const TTabContent content = SelectedContent(tab, header, sections);
  // Same tab and same text: the existing view stays, with its scroll position and selection.
  if (content.Index == FCurrentTab && content.Text == FCurrentTabContent) return;
  DestroyView();
  FCurrentTab = content.Index;
  FCurrentTabContent = content.Text;
  // A negative index, meaning no tab or a shutdown, leaves no view. FCurrentTab keeps that value,
  // so the next real content differs and is built.
  if (content.Index < 0) return;
  const TReportTable table = FormatTabContent(content);
  // Set before the view is made, because SubclassView and the column measuring choose their font
  // by it.
  FFixedPitch = table.FixedPitch;
  if (table.IsList()) {
    CreateListView(table);
  } else {
    CreateTextView(table);
  }
}

// TabCtrl_AdjustRect with FALSE turns the client rectangle into the display area, which is then
// inset. At 96 DPI a display area of 4,24 to 396,196 becomes 6,29 to 393,193.
RECT TReportTabs::ViewPlace() const {
  RECT place{};
  GetClientRect(FTabs, &place);
  TabCtrl_AdjustRect(FTabs, FALSE, &place);
  place.left += Scaled(kViewInsetLeft);
  place.top += Scaled(kViewInsetTop);
  place.right -= Scaled(kViewInsetRightBottom);
  place.bottom -= Scaled(kViewInsetRightBottom);
  return place;
}

void TReportTabs::DestroyView() {
  if (!FEdit) return;
  // The list shares the image list: it stays ours.
  if (!FColumns.empty()) ListView_SetImageList(FEdit, nullptr, LVSIL_SMALL);
  // The old procedure goes back before DestroyWindow, so ViewMessage never sees the view's
  // destruction.
  SetWindowLongPtrW(FEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevEditWndProc));
  DestroyWindow(FEdit);
  FEdit = nullptr;
  // Emptying these makes DrawRow draw nothing and HeaderViewHeights report false until a new list
  // exists.
  FColumns.clear();
  FItems.clear();
}

// The font follows FFixedPitch. this is stored before the procedure changes, so ViewProc can
// always find the object.
void TReportTabs::SubclassView() {
  SendMessageW(FEdit, WM_SETFONT, reinterpret_cast<WPARAM>(FFixedPitch ? FFont2.Get() : FFont1.Get()), FALSE);
  SetWindowLongPtrW(FEdit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  FPrevEditWndProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(FEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ViewProc)));
}

// LVS_OWNERDRAWFIXED makes the list send WM_DRAWITEM to its parent, the tab control, where
// TabsMessage hands it to DrawRow. LVS_SHAREIMAGELISTS leaves FImageList owned by this object.
void TReportTabs::CreateListView(const TReportTable& table) {
  const RECT place = ViewPlace();
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LVS_REPORT |
                LVS_OWNERDRAWFIXED | LVS_SINGLESEL | LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS;
  if (!table.ShowHeader) style |= LVS_NOCOLUMNHEADER;
  FEdit = CreateWindowExW(0, WC_LISTVIEWW, L"", style, place.left, place.top, place.right - place.left,
                          place.bottom - place.top, FTabs, nullptr, nullptr, nullptr);
  if (!FEdit) return;
  // Kept because DrawRow reads the columns and rows on every paint.
  FColumns = table.Columns;
  FItems = table.Items;
  ListView_SetExtendedListViewStyle(FEdit, LVS_EX_DOUBLEBUFFER | LVS_EX_FULLROWSELECT);
  SubclassView();
  ListView_SetImageList(FEdit, FImageList.Get(), LVSIL_SMALL);

  for (size_t column = 0; column < FColumns.size(); ++column) {
    LVCOLUMNW entry{};
    entry.mask = LVCF_TEXT | LVCF_FMT;
    entry.fmt = FColumns[column].Format == caRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
    entry.pszText = const_cast<wchar_t*>(Wide(FColumns[column].Caption));
    ListView_InsertColumn(FEdit, static_cast<int>(column), &entry);
  }
  // Stops the list repainting while the rows go in.
  SendMessageW(FEdit, WM_SETREDRAW, FALSE, 0);
  // Each column as wide as its cells as DrawRow draws them; a heading row spans the whole
  // row and widens none.
  std::vector<int> widths(FColumns.size(), 0);
  const TScopedWindowDC dc(FEdit);
  const TSelectObject font(dc.Get(), FFixedPitch ? FFont2.Get() : FFont1.Get());
  for (size_t row = 0; row < FItems.size(); ++row) {
    const std::vector<std::u16string> cells = ListCells(FItems[row], FColumns);
    if (cells[0] != u">>") {
      for (size_t column = 0; column < cells.size(); ++column) {
        // Matches the text rectangle in DrawRow. At 96 DPI a first-column text 100 pixels wide
        // needs 100+6+4 = 110, and any other column needs 108.
        const int indents = Scaled(column == 0 ? kFirstCellIndent : kCellIndent) + Scaled(kCellIndent);
        widths[column] = std::max(widths[column], DrawnWidth(dc.Get(), cells[column]) + indents);
      }
    }
    LVITEMW entry{};
    entry.mask = LVIF_TEXT | LVIF_PARAM;
    entry.iItem = static_cast<int>(row);
    entry.pszText = const_cast<wchar_t*>(Wide(cells[0]));
    // Rows go in order at their own index, so DrawRow can use the item ID directly as an index
    // into FItems.
    entry.lParam = static_cast<LPARAM>(row);
    const int index = ListView_InsertItem(FEdit, &entry);
    for (size_t column = 1; column < cells.size(); ++column) {
      ListView_SetItemText(FEdit, index, static_cast<int>(column), const_cast<wchar_t*>(Wide(cells[column])));
    }
  }
  if (table.ShowHeader) {
    // The header draws its captions in the view's font, in from both sides of an item by
    // its margin; a cell's indent more keeps a caption clear of the divider.
    const HWND header = ListView_GetHeader(FEdit);
    // With a bitmap margin of 3 at 96 DPI, each caption gets 2×3+4 = 10 pixels over its text
    // width.
    const int margins = 2 * static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0)) + Scaled(kCellIndent);
    for (size_t column = 0; column < FColumns.size(); ++column)
      widths[column] = std::max(widths[column], DrawnWidth(dc.Get(), FColumns[column].Caption) + margins);
  }
  SendMessageW(FEdit, WM_SETREDRAW, TRUE, 0);
  SizeColumns(widths);
  InvalidateRect(FEdit, nullptr, TRUE);
}

// Sets the measured widths, then lets GiveRoomLeftToWidestText work from the client width that
// results and sets the widths again.
void TReportTabs::SizeColumns(std::vector<int> widths) {
  for (size_t column = 0; column < widths.size(); ++column)
    ListView_SetColumnWidth(FEdit, static_cast<int>(column), widths[column]);
  // With the columns at their widths the view knows whether it needs a vertical scroll
  // bar, and so how much room is left.
  RECT client{};
  GetClientRect(FEdit, &client);
  GiveRoomLeftToWidestText(widths, FColumns, client.right - client.left);
  for (size_t column = 0; column < widths.size(); ++column)
    ListView_SetColumnWidth(FEdit, static_cast<int>(column), widths[column]);
}

// A read-only edit sends WM_CTLCOLORSTATIC to its parent, the tab control, which paints it white.
// ES_AUTOHSCROLL with ES_MULTILINE keeps long lines unwrapped and lets them scroll.
void TReportTabs::CreateTextView(const TReportTable& table) {
  const RECT place = ViewPlace();
  FEdit = CreateWindowExW(0, L"EDIT", Wide(table.Text),
                          WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE |
                              ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                          place.left, place.top, place.right - place.left, place.bottom - place.top, FTabs, nullptr,
                          nullptr, nullptr);
  if (FEdit) SubclassView();
}

void TReportTabs::DrawRow(const DRAWITEMSTRUCT& draw) {
  const int rowIndex = static_cast<int>(draw.itemID);
  // An item ID outside FItems, such as one while the list is rebuilt, draws nothing.
  if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= FItems.size()) return;
  const TItem& row = FItems[static_cast<size_t>(rowIndex)];
  const HDC dc = draw.hDC;
  // Heading rows are known by their colour and are never drawn as selected.
  const bool heading = row.ForceColor == kHeadingRowColour;
  const bool selected = !heading && (ListView_GetItemState(FEdit, rowIndex, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const RECT& rect = draw.rcItem;

  int left = rect.left;
  for (size_t column = 0; column < FColumns.size(); ++column) {
    const int width = ListView_GetColumnWidth(FEdit, static_cast<int>(column));
    const RECT cell{left, rect.top, left + width, rect.bottom};
    FillSolid(dc, cell, CellBackground(row.ForceColor, column, FColumns.size(), selected, FLowColour));
    left += width;
  }
  // The right edge of the last column, which can differ from rcItem's right edge.
  const int rowRight = left;
  // A row directly above a title row gets no line along its bottom.
  const bool nextIsTitle = static_cast<size_t>(rowIndex) + 1 < FItems.size() && FItems[rowIndex + 1].Title;
  if (selected) {
    TScopedBrush frame(CreateSolidBrush(SelectionFrameColour(FLowColour)));
    const RECT whole{rect.left, rect.top, rowRight, rect.bottom};
    FrameRect(dc, &whole, frame.Get());
  } else if (!nextIsTitle) {
    FillSolid(dc, {rect.left, rect.bottom - 1, rowRight, rect.bottom}, RowLineColour(FLowColour));
  }

  SetBkMode(dc, TRANSPARENT);
  const HFONT font = FFixedPitch ? FFont2.Get() : FFont1.Get();
  const HGDIOBJ oldFont = SelectObject(dc, font);
  // Uses the same ">>" mark in column 0 that CreateListView used to exclude headings from column
  // widths.
  if (ListText(FEdit, rowIndex, 0) == u">>") {
    // A heading across the whole row, without its ">> ".
    const std::u16string text = row.Captions.size() > 3 ? row.Captions.substr(3) : std::u16string();
    RECT textRect{rect.left + Scaled(kFirstCellIndent), rect.top + Scaled(kTextTop), rowRight, rect.bottom};
    if (row.Title) {
      SelectObject(dc, FFixedPitch ? FTitleFont2.Get() : FTitleFont1.Get());
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      // The rule lies along the row's bottom edge, darker when the row is selected.
      const int ruleHeight = Scaled(kTitleRuleHeight);
      FillSolid(dc, {rect.left, rect.bottom - ruleHeight, rowRight, rect.bottom},
                selected ? kSelectedTitleRule : kTitleRule);
      SetBkMode(dc, TRANSPARENT);
    } else {
      SetTextColor(dc, kHeadingText);
    }
    // DT_NOPREFIX shows an ampersand as itself rather than as an underline mark.
    DrawTextW(dc, Wide(text), -1, &textRect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  } else {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    left = rect.left;
    for (size_t column = 0; column < FColumns.size(); ++column) {
      const int width = ListView_GetColumnWidth(FEdit, static_cast<int>(column));
      std::u16string text = ListText(FEdit, rowIndex, static_cast<int>(column));
      // The same indents that were added when measuring, so a column sized to its widest cell
      // shows that cell with no ellipsis.
      RECT textRect{left + Scaled(column == 0 ? kFirstCellIndent : kCellIndent), rect.top + Scaled(kTextTop),
                    left + width - Scaled(kCellIndent), rect.bottom};
      const UINT format = DT_SINGLELINE | (FColumns[column].Format == caRight ? DT_RIGHT : DT_LEFT) |
                          (IsPathCell(text) ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS);
      DrawTextW(dc, Wide(text), -1, &textRect, format);
      left += width;
    }
  }
  SelectObject(dc, oldFont);
}

void TReportTabs::CopyReport() {
  if (!FExc) return;
  // With automatic display of the bug report on, the whole report is copied; otherwise only the
  // exception message is.
  PutTextOnClipboard(FExc->GetAutoShowBugReport() ? FExc->GetBugReport(false, 0) : FExc->GetExceptMessage());
}

LRESULT CALLBACK TReportTabs::TabsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TReportTabs*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Finds the object stored at construction and runs TabsMessage within GuardedWindowCall.
  return GuardedWindowCall([&] { return self->TabsMessage(message, wParam, lParam); });
}

LRESULT TReportTabs::TabsMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Local copies, because WM_NCDESTROY clears FTabs before the final CallWindowProcW needs the
  // handle.
  const WNDPROC old = FOldListViewWndProc;
  const HWND tabs = FTabs;
  switch (message) {
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (FEdit && draw->hwndItem == FEdit) {
        DrawRow(*draw);
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
      // The read-only text view is white.
      if (FEdit && reinterpret_cast<HWND>(lParam) == FEdit) {
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(FWhiteBrush.Get());
      }
      break;
    case WM_SIZE: {
      // The tab control resizes first, so ViewPlace's TabCtrl_AdjustRect works from the new size.
      const LRESULT result = CallWindowProcW(old, tabs, message, wParam, lParam);
      if (FEdit) {
        const RECT place = ViewPlace();
        MoveWindow(FEdit, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
      }
      return result;
    }
    case WM_KEYDOWN:
      if (IsCopyKey(message, wParam)) {
        CopyReport();
        return 0;
      }
      break;
    case WM_NCDESTROY:
      // The parent went first: the window is gone before this object.
      SetWindowLongPtrW(tabs, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      // Children are gone before their parent's WM_NCDESTROY, so the view is gone too. Clearing
      // both handles stops the destructor from restoring or destroying windows that no longer
      // exist.
      FTabs = nullptr;
      FEdit = nullptr;
      break;
    default:
      break;
  }
  return CallWindowProcW(old, tabs, message, wParam, lParam);
}

LRESULT CALLBACK TReportTabs::ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TReportTabs*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return GuardedWindowCall([&] { return self->ViewMessage(message, wParam, lParam); });
}

LRESULT TReportTabs::ViewMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Ctrl+C copies the whole report even in the view, not the selected row or text; all else goes
  // to the view's previous procedure.
  if (IsCopyKey(message, wParam)) {
    CopyReport();
    return 0;
  }
  return CallWindowProcW(FPrevEditWndProc, FEdit, message, wParam, lParam);
}

}  // namespace palvetta
