#pragma once
// The bug report shown below the exception box's buttons: a tab control with one tab per
// part of the report (the header, the call stacks, then the further sections). The
// selected part is shown as an owner-drawn table whose columns are recognised in its
// text, or as read-only text where no table can be recognised. The owner announces every
// change of the report (ReportChanged), so sections still being calculated turn into
// tables once they arrive.

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "base/win/window_handles.h"
#include "crash/dialog/report_table.h"
#include "crash/report/report_assembly.h"
#include "crash/report/win/sw_exception.h"

namespace palvetta {

class TReportTabs {
 public:
  // Creates the tab control as a child of parent, 2 pixels larger than bounds on each
  // side, with its fonts at the parent's monitor DPI.
  TReportTabs(HWND parent, const RECT& bounds);
  ~TReportTabs();
  TReportTabs(const TReportTabs&) = delete;
  TReportTabs& operator=(const TReportTabs&) = delete;

  // Shows that exception's report: rebuilds the captions and the view; when no tab is
  // selected then, the first of a leak report is, else the one that was (or the last
  // before it that exists).
  void UpdateException(std::shared_ptr<TISWException> exception);
  // The report changed: the captions and the shown part follow it.
  void ReportChanged();
  // WM_NOTIFY from the tab control (a tab change); true when handled, with its result.
  bool HandleNotify(const NMHDR& header, LRESULT& result);
  HWND Handle() const;
  // While the header is shown as a list: the height its view needs to show every row, and
  // the height it has; false for any other view.
  bool HeaderViewHeights(int& needed, int& has) const;

 private:
  static LRESULT CALLBACK TabsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT TabsMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ViewMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The report's header fields and sections as they are now.
  void ReadReport(std::vector<TReportItem>& header, std::vector<TReportItem>& sections);
  // The captions match the report's parts.
  void CheckTabs(const std::vector<TReportItem>& header, const std::vector<TReportItem>& sections);
  // The selected tab's part is shown (rebuilt only when tab or text changed).
  void CheckCurrentTab(const std::vector<TReportItem>& header, const std::vector<TReportItem>& sections);
  // A tab is selected when there are any: the one at tab, else the last before it.
  void SelectTab(int tab);
  // Reads the report and brings captions, selection and view up to date; previousTab is
  // the tab selected before.
  void Refresh(int previousTab, bool newReport);
  void DestroyView();
  void CreateListView(const TReportTable& table);
  // The columns at their content's widths, the widest text column given the room left.
  void SizeColumns(std::vector<int> widths);
  void CreateTextView(const TReportTable& table);
  void SubclassView();
  RECT ViewPlace() const;
  int Scaled(int pixels) const;
  void DrawRow(const DRAWITEMSTRUCT& item);
  void CopyReport();

  HWND FTabs = nullptr;
  HWND FEdit = nullptr;
  WNDPROC FOldListViewWndProc = nullptr;
  WNDPROC FPrevEditWndProc = nullptr;
  TColumns FColumns;
  TItems FItems;
  TScopedImageList FImageList;
  int FDpi = 96;
  TScopedFont FFont1;  // the dialog's font
  TScopedFont FFont2;  // fixed-pitch views
  TScopedFont FTitleFont1;
  TScopedFont FTitleFont2;
  TScopedBrush FWhiteBrush;
  bool FFixedPitch = false;
  bool FLowColour = false;
  std::shared_ptr<TISWException> FExc;
  int FCurrentTab = -1;  // in section terms: 0 the header, 1 the call stacks
  std::u16string FCurrentTabContent;
  bool FShuttingDown = false;
};

}  // namespace palvetta
