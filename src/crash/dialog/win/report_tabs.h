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

#include "base/win/window_handles.h"
#include "crash/dialog/report_table.h"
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

  // Shows that exception's report: rebuilds the captions and the view, keeping the tab
  // that was selected where it still exists, else the one before it.
  void UpdateException(std::shared_ptr<TISWException> exception);
  // The report changed: the captions and the shown part follow it.
  void ReportChanged();
  // WM_NOTIFY from the tab control (a tab change); true when handled, with its result.
  bool HandleNotify(const NMHDR& header, LRESULT& result);
  HWND Handle() const;

 private:
  static LRESULT CALLBACK TabsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT TabsMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ViewMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The captions match the report's parts.
  void CheckTabs();
  // The selected tab's part is shown (rebuilt only when tab or text changed).
  void CheckCurrentTab();
  void DestroyView();
  void CreateListView(const TReportTable& table, const RECT& place);
  void CreateTextView(const TReportTable& table, const RECT& place);
  RECT ViewPlace() const;
  void DrawRow(const DRAWITEMSTRUCT& item);
  void DoubleClick();
  void CopyReport();

  HWND FTabs = nullptr;
  HWND FEdit = nullptr;
  WNDPROC FOldListViewWndProc = nullptr;
  WNDPROC FPrevEditWndProc = nullptr;
  TColumns FColumns;
  TItems FItems;
  HIMAGELIST FImageList = nullptr;
  TScopedFont FFont1;  // the dialog's font
  TScopedFont FFont2;  // fixed-pitch views
  TScopedFont FBoldFont1;
  TScopedFont FBoldFont2;
  bool FFixedPitch = false;
  std::shared_ptr<TISWException> FExc;
  int FCurrentTab = -1;
  std::u16string FCurrentTabContent;
  bool FCurrentTabShown = false;
  bool FShuttingDown = false;
  bool FLowColour = false;
};

}  // namespace palvetta
