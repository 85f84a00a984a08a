// The report tabs in a plain window, showing the report of a real exception object of
// this program (its context taken here, a worker waiting beside it): the tabs follow the
// report's sections while it is completed, and the call-stack list holds the report's
// columns. A screenshot of each list is kept beside the program for review.
#include "crash/dialog/win/report_tabs.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "crash/disasm/function_listing.h"
#include "crash/settings/win/module_settings.h"
#include "support/clipboard_text.h"
#include "support/png_file.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

constexpr wchar_t kWindowClass[] = L"ReportTabsTestWindow";
TReportTabs* gTabs = nullptr;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && gTabs) {
    LRESULT result = 0;
    if (gTabs->HandleNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateTestWindow() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = TestWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
  const HWND window = CreateWindowExW(0, kWindowClass, L"Report tabs", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10,
                                      1000, 640, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(window, SW_SHOWNA);
  return window;
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The text of a tab's or a header's item: get fills the item, whose mask asks for it.
template <class TItemInfo>
std::u16string ItemText(UINT textMask, const std::function<void(TItemInfo&)>& get) {
  wchar_t text[256] = {};
  TItemInfo item{};
  item.mask = textMask;
  item.pszText = text;
  item.cchTextMax = 256;
  get(item);
  return reinterpret_cast<const char16_t*>(text);
}

std::u16string TabText(HWND tabs, int index) {
  return ItemText<TCITEMW>(TCIF_TEXT, [&](TCITEMW& item) { TabCtrl_GetItem(tabs, index, &item); });
}

std::vector<std::u16string> TabTexts(HWND tabs) {
  std::vector<std::u16string> texts;
  for (int tab = 0; tab < TabCtrl_GetItemCount(tabs); ++tab) texts.push_back(TabText(tabs, tab));
  return texts;
}

// Clicks the tab as a user does: the owner hears of the change.
void ChooseTab(HWND tabs, int index) {
  RECT item{};
  TabCtrl_GetItemRect(tabs, index, &item);
  POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  ClientToScreen(tabs, &centre);
  SetForegroundWindow(GetAncestor(tabs, GA_ROOT));
  ClickAt(centre);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), index);
}

std::u16string ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return reinterpret_cast<const char16_t*>(name);
}

// The view the tab control shows.
HWND View(HWND tabs) { return FindWindowExW(tabs, nullptr, nullptr, nullptr); }

std::u16string CellText(HWND list, int row, int column) {
  wchar_t text[2048] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 2048;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return reinterpret_cast<const char16_t*>(text);
}

int ColumnCount(HWND list) { return Header_GetItemCount(ListView_GetHeader(list)); }

std::vector<std::u16string> Lines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t end = text.find(u"\r\n"); end != std::u16string::npos; end = text.find(u"\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The words of a line, lower case, one blank between them.
std::u16string Words(const std::u16string& text) {
  std::u16string words;
  for (const char16_t c : text) {
    if (c == u' ') {
      if (!words.empty() && words.back() != u' ') words += u' ';
    } else {
      words += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
  }
  if (!words.empty() && words.back() == u' ') words.pop_back();
  return words;
}

// What a list row says: its cells in order, empty ones left out, "&&" shown as "&".
std::u16string RowWords(HWND list, int row) {
  std::u16string line;
  for (int column = 0; column < ColumnCount(list); ++column) {
    std::u16string cell = CellText(list, row, column);
    for (size_t at = cell.find(u"&&"); at != std::u16string::npos; at = cell.find(u"&&", at + 1)) cell.erase(at, 1);
    if (!cell.empty()) line += (line.empty() ? u"" : u" ") + cell;
  }
  return Words(line);
}

struct TSection {
  std::u16string Name;
  std::u16string Content;
};

std::vector<TSection> Sections(TISWException& exception) {
  std::vector<TSection> sections;
  const std::shared_ptr<ISWFields> list = exception.GetBugReportSections();
  for (int i = 0; i < list->GetItemCount(); ++i) sections.push_back({list->GetItem(i), list->GetContent(list->GetItem(i))});
  return sections;
}

DWORD WINAPI WaitingWorker(void* stop) {
  WaitForSingleObject(static_cast<HANDLE>(stop), INFINITE);
  return 0;
}

class ReportTabs : public testing::Test {
 protected:
  void SetUp() override {
    LinkDisassembler();
    FStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    FWorker = CreateThread(nullptr, 0, &WaitingWorker, FStop, 0, nullptr);
    FWindow = CreateTestWindow();
    RECT client{};
    GetClientRect(FWindow, &client);
    FTabs = std::make_unique<TReportTabs>(FWindow, RECT{5, 5, client.right - 5, client.bottom - 5});
    gTabs = FTabs.get();

    static const std::runtime_error object("The report tabs' test exception.");
    TExceptionFacts facts;
    facts.Object = &object;
    facts.ObjectType = &typeid(object);
    facts.CrashedThreadId = GetCurrentThreadId();
    facts.MainThreadId = GetCurrentThreadId();
    facts.HasContext = true;
    RtlCaptureContext(&facts.Context);
    facts.Address = reinterpret_cast<const void*>(facts.Context.Rip);
    FException = CreateSWException(facts, MainModuleSettings(0));
  }
  void TearDown() override {
    gTabs = nullptr;
    FTabs.reset();
    DestroyWindow(FWindow);
    SetEvent(FStop);
    WaitForSingleObject(FWorker, 10000);
    CloseHandle(FWorker);
    CloseHandle(FStop);
  }

  void Complete() {
    FException->GetBugReport(true, TISWException::kInfinite);
    ASSERT_TRUE(FException->IsComplete());
    FTabs->ReportChanged();
    Pump();
  }

  void KeepScreenshot(const char* name) {
    RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    WritePngFile(ScreenshotFolder() / name, CaptureWindow(FWindow));
  }

  HANDLE FStop = nullptr;
  HANDLE FWorker = nullptr;
  HWND FWindow = nullptr;
  std::unique_ptr<TReportTabs> FTabs;
  std::shared_ptr<TISWException> FException;
};

TEST_F(ReportTabs, TabsInTheReportsSectionOrderFollowingItsCompletion) {
  // The sections stay as placeholders until the whole report is asked for.
  FException->SetDontCompleteYet(true);
  FTabs->UpdateException(FException);
  const HWND tabs = FTabs->Handle();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 0) << "the header is shown first";
  EXPECT_EQ(ClassOf(View(tabs)), u"SysListView32");

  // Still being calculated: the registers' tab shows the placeholder as text.
  const std::vector<std::u16string> pending = TabTexts(tabs);
  const auto registers = std::find(pending.begin(), pending.end(), u"cpu regs");
  ASSERT_NE(registers, pending.end());
  ChooseTab(tabs, static_cast<int>(registers - pending.begin()));
  ASSERT_EQ(ClassOf(View(tabs)), u"Edit");
  wchar_t text[128] = {};
  GetWindowTextW(View(tabs), text, 128);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), u">> will be calculated soon");

  Complete();
  // The same tab now holds the table, though the plug-ins' sections came before it.
  EXPECT_EQ(TabText(tabs, TabCtrl_GetCurSel(tabs)), u"cpu regs");
  ASSERT_EQ(ClassOf(View(tabs)), u"SysListView32");
  KeepScreenshot("report_tabs_registers.png");

  // After the general tab and the call stacks, one tab per further section, in order.
  std::vector<std::u16string> expected = {u"general", u"call stacks"};
  for (const TSection& section : Sections(*FException)) {
    if (section.Name.find(u'$') != std::u16string::npos) continue;
    expected.push_back(section.Name == u"cpu registers"   ? u"cpu regs"
                       : section.Name == u"disassembling" ? u"disasm"
                                                          : section.Name);
  }
  EXPECT_EQ(TabTexts(tabs), expected);
  EXPECT_GE(expected.size(), 5u) << "registers, stack dump and disassembly at least";
}

TEST_F(ReportTabs, TheCallStackRowsHoldTheReportsColumns) {
  Complete();
  FTabs->UpdateException(FException);
  const HWND tabs = FTabs->Handle();
  ChooseTab(tabs, 1);
  const HWND list = View(tabs);
  ASSERT_EQ(ClassOf(list), u"SysListView32");
  KeepScreenshot("report_tabs_call_stacks.png");

  // The thread sections joined, each under its title.
  std::vector<std::u16string> lines;
  int threads = 0;
  for (const TSection& section : Sections(*FException)) {
    if (threads > 0 && section.Name.find(u'$') == std::u16string::npos) break;
    if (threads++ > 0) lines.push_back(u"");
    lines.push_back(u">> " + section.Name);
    for (const std::u16string& line : Lines(section.Content)) lines.push_back(line);
  }
  ASSERT_GE(threads, 2) << "the worker waits beside the exception's thread";
  ASSERT_EQ(ListView_GetItemCount(list), static_cast<int>(lines.size()));
  for (size_t row = 0; row < lines.size(); ++row) {
    const int index = static_cast<int>(row);
    if (lines[row].rfind(u">>", 0) == 0) {
      EXPECT_EQ(CellText(list, index, 0), u">>") << "row " << row;
      continue;
    }
    EXPECT_EQ(RowWords(list, index), Words(lines[row])) << "row " << row;
  }
  // The frames' columns: the address alone in the first, the function in the last.
  const int columns = ColumnCount(list);
  ASSERT_GE(columns, 4);
  EXPECT_EQ(CellText(list, 1, 0).size(), 16u);
  EXPECT_FALSE(CellText(list, 1, columns - 1).empty());
}

TEST_F(ReportTabs, TheDisassemblyMarksTheInstructionOfTheContext) {
  Complete();
  FTabs->UpdateException(FException);
  const HWND tabs = FTabs->Handle();
  const std::vector<std::u16string> captions = TabTexts(tabs);
  const auto disasm = std::find(captions.begin(), captions.end(), u"disasm");
  ASSERT_NE(disasm, captions.end());
  ChooseTab(tabs, static_cast<int>(disasm - captions.begin()));
  const HWND list = View(tabs);
  ASSERT_EQ(ClassOf(list), u"SysListView32");
  KeepScreenshot("report_tabs_disasm.png");
  char16_t address[24];
  const uint64_t rip = reinterpret_cast<uint64_t>(FException->GetExceptAddr());
  for (int digit = 0; digit < 16; ++digit) address[digit] = u"0123456789abcdef"[(rip >> (60 - 4 * digit)) & 15];
  address[16] = 0;
  bool found = false;
  for (int row = 0; row < ListView_GetItemCount(list) && !found; ++row) {
    if (CellText(list, row, 0) != address) continue;
    found = true;
    // The mark became a non-breaking space at the start of the instruction's cell.
    EXPECT_EQ(CellText(list, row, ColumnCount(list) - 2).substr(0, 1), u"\u00a0");
  }
  EXPECT_TRUE(found) << "the listing holds the context's instruction";
}

// The width of the text as DrawTextW draws it in the window's font.
int DrawnWidth(HWND window, const std::u16string& text) {
  const HDC dc = GetDC(window);
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
  RECT rect{};
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return rect.right - rect.left;
}

std::u16string HeaderCaption(HWND header, int column) {
  return ItemText<HDITEMW>(HDI_TEXT, [&](HDITEMW& item) { Header_GetItem(header, column, &item); });
}

// Every list's columns show their captions and cells whole: a row draws a cell's text 6
// pixels in from the first column's left, 4 from the others', and keeps 4 free at the
// right; the header keeps its margin free on both sides of a caption. The room the view
// has beyond that goes to a column, so that none is left empty at the right.
TEST_F(ReportTabs, ColumnsAreAsWideAsTheirCaptionsAndCellsAndFillTheView) {
  Complete();
  FTabs->UpdateException(FException);
  const HWND tabs = FTabs->Handle();
  const std::vector<std::u16string> captions = TabTexts(tabs);
  int lists = 0;
  for (size_t tab = 0; tab < captions.size(); ++tab) {
    ChooseTab(tabs, static_cast<int>(tab));
    const HWND list = View(tabs);
    if (ClassOf(list) != u"SysListView32") continue;
    ++lists;
    SCOPED_TRACE(std::string(captions[tab].begin(), captions[tab].end()) + " tab");
    const HWND header = ListView_GetHeader(list);
    const bool withHeader = (GetWindowLongW(list, GWL_STYLE) & LVS_NOCOLUMNHEADER) == 0;
    const int margin = static_cast<int>(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0));
    int total = 0;
    for (int column = 0; column < ColumnCount(list); ++column) {
      const int width = ListView_GetColumnWidth(list, column);
      total += width;
      if (withHeader) {
        const std::u16string caption = HeaderCaption(header, column);
        EXPECT_GE(width, DrawnWidth(header, caption) + 2 * margin)
            << "caption \"" << std::string(caption.begin(), caption.end()) << "\"";
      }
      const int indents = (column == 0 ? 6 : 4) + 4;
      for (int row = 0; row < ListView_GetItemCount(list); ++row) {
        if (CellText(list, row, 0) == u">>") continue;  // a heading spans the row
        const std::u16string cell = CellText(list, row, column);
        if (width < DrawnWidth(list, cell) + indents) {
          ADD_FAILURE() << "column " << column << " (" << width << " pixels) cuts row " << row << ": "
                        << std::string(cell.begin(), cell.end());
          break;
        }
      }
    }
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_GE(total, client.right) << "room left empty at the right";
  }
  EXPECT_GE(lists, 4);
}

// Ctrl+C typed as a user does, in the window that has the focus; messages are dispatched
// until the clipboard changed or two seconds passed.
std::wstring CopiedWithCtrlC(HWND focus) {
  SetClipboardText(L"before");
  SetForegroundWindow(GetAncestor(focus, GA_ROOT));
  SetFocus(focus);
  TypeCtrlC();
  for (int step = 0; step < 100 && ClipboardText() == L"before"; ++step) {
    Pump();
    Sleep(20);
  }
  return ClipboardText();
}

TEST_F(ReportTabs, CtrlCCopiesTheReportWhenItIsShownElseTheMessage) {
  Complete();
  FTabs->UpdateException(FException);
  const HWND view = View(FTabs->Handle());
  FException->SetAutoShowBugReport(false);
  EXPECT_EQ(CopiedWithCtrlC(view), L"The report tabs' test exception.");
  FException->SetAutoShowBugReport(true);
  const std::u16string report = FException->GetBugReport(false, 0);
  EXPECT_EQ(CopiedWithCtrlC(view), std::wstring(report.begin(), report.end()));
}

}  // namespace
}  // namespace palvetta
