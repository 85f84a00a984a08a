/*
 * Shows the exception box in its simple, detail or full form as a top-level window and runs its
 * own message loop until that window is gone. Create chooses the buttons from the exception's
 * settings, then measures and lays out the text, creates the controls, centres the window, starts
 * the auto-action countdown and registers for report changes, in that order. Each press goes
 * through Press, which stops the countdown and flashes the button, to Act, which calls the
 * exception's action. Asking for details closes the box, and RunExceptionBox then opens the full
 * box again with the report. Report changes reach the box only through the atomic gOpenBox and a
 * posted message.
 */
#include "crash/dialog/win/exception_box.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "base/win/window_handles.h"
#include "crash/delivery/win/topmost_pause.h"
#include "crash/dialog/box_message.h"
#include "crash/dialog/win/box_button_painter.h"
#include "crash/dialog/win/box_images.h"
#include "crash/dialog/win/maker_label.h"
#include "crash/dialog/win/report_tabs.h"
#include "crash/process/auto_action.h"
#include "crash/process/exception_times.h"
#include "crash/process/win/folders.h"
#include "crash/report/win/exception_box_window.h"
#include "crash/report/win/guarded_window_message.h"
#include "crash/report/win/step_guard.h"
#include "crash/report/win/sw_exception.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

constexpr UINT kBoxClassStyle = CS_CLASSDC | CS_PARENTDC;
constexpr DWORD kBoxStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kSizeableStyle = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;
constexpr int kButtonIdBase = 100;
// The timer ticks every 10 ms. OnTimer repaints only when CountdownX gives a new line position, so
// most ticks cost nothing.
constexpr UINT_PTR kCountdownTimer = 777;
constexpr UINT kCountdownTickMs = 10;
constexpr DWORD kFlashPauseMs = 200;  // a press this soon after a focus animation does not flash
// Each flash draws 8 frames with a 10 ms sleep after each, so it blocks for at least 80 ms.
constexpr int kFlashFrames = 8;
constexpr DWORD kFrameMs = 10;
constexpr int kLabelRight = 15;
constexpr int kLabelHeight = 10;
constexpr int kLineBelowLabel = 5;
constexpr COLORREF kLabelHoverColour = RGB(128, 0, 144);

// The box showing now: the report's change callback, a plain function, posts to it.
std::atomic<HWND> gOpenBox{nullptr};

void PostReportChanged(bool, const std::u16string&, TISWException&) {
  // The callback only posts, so the change is handled on the box's own thread in Handle. It does
  // nothing while no box is open.
  if (const HWND box = gOpenBox.load()) PostMessageW(box, kBoxReportChanged, kBoxReportChangedW, kBoxReportChangedL);
}

// The dots per inch of the primary monitor, where the box is centred.
int PrimaryMonitorDpi() {
  using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // GetDpiForMonitor is looked up at run time. If the library or the function is missing, or the
  // call fails, the screen context's LOGPIXELSY is used instead, and 96 if even that context
  // cannot be had.
  if (const HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
    const auto getDpi = reinterpret_cast<TGetDpiForMonitor>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    UINT dpiX = 0, dpiY = 0;
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    const bool found = getDpi && SUCCEEDED(getDpi(monitor, 0, &dpiX, &dpiY)) && dpiY > 0;
    // The library is freed right after the one call, and the function pointer is not kept.
    FreeLibrary(shcore);
    if (found) return static_cast<int>(dpiY);
  }
  int dpi = 96;
  if (const HDC screen = GetDC(nullptr)) {
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  return dpi;
}

TScopedFont CreateFontOf(const wchar_t* face, int pixels, int dpi) {
  // A negative height asks for that character height, scaled from 96 dpi: 11 pixels at 144 dpi
  // gives -MulDiv(11, 144, 96) = -17, since 16.5 rounds up.
  return TScopedFont(CreateFontW(-MulDiv(pixels, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face));
}

// The program file's name without folder and extension: the message-box looks' title.
std::u16string ProgramTitle() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // The length is the number of characters copied, so a path cut at MAX_PATH still gives a name.
  std::u16string name(reinterpret_cast<const char16_t*>(path), length);
  const size_t slash = name.find_last_of(u"\\/");
  if (slash != std::u16string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind(u'.');
  // The folder is removed first, so the dot found belongs to the file name. With dot > 0,
  // "tool.exe" becomes "tool" while ".app" stays as it is.
  if (dot != std::u16string::npos && dot > 0) name.erase(dot);
  return name;
}

bool RegisterBoxClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = kBoxClassStyle;
  // Each box puts its own procedure in place once its window exists.
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kExceptionBoxClass;
  // A class that already exists counts as success, so the box opened again for the report can
  // register the same class.
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

TRgb SystemRgb(int index) {
  const COLORREF colour = GetSysColor(index);
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

class TExceptionBox {
 public:
  TExceptionBox(std::shared_ptr<TISWException> exception, TBoxForm form) : FExc(std::move(exception)), FForm(form) {}
  TExceptionBox(const TExceptionBox&) = delete;
  TExceptionBox& operator=(const TExceptionBox&) = delete;
  ~TExceptionBox();

  bool Create(bool beep);
  void RunLoop();
  bool Reshow() const { return FReshow; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void ChooseButtons();
  std::u16string MessageText();
  TBoxLayout Measure(const std::u16string& text);
  // The report area may grow the layout's client height.
  void CreateControls(TBoxLayout& layout, const std::u16string& text);
  HWND CreateButton(int index, const TBoxRect& rect, bool defaultButton);
  void PlaceWindow(const TBoxLayout& layout);
  void StartCountdown();
  // The report's tabs in the area the layout left below the maker label (full box with
  // the report only): they follow the report on kBoxReportChanged, take their WM_NOTIFY,
  // grow with the box and go before its window.
  // The report's tabs in FReportArea; the area grows (and with it the client height) so
  // that the header shows whole, as far as ReportAreaGrowth allows.
  void CreateReportTabs(int& clientHeight);
  bool IsInReportTabs(HWND window) const;

  int ButtonIndexOf(HWND window) const;
  void OnClose();
  void Press(int index);
  void Act(int index);
  void DoDetails();
  void CloseMainWnd();
  void StopCountdown();
  void OnTimer();
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void DrawButton(HWND button, HDC dc, bool selected, bool focused, const TButtonLook& look);
  void FlashButton(HWND button, const TButtonLook& from, const TButtonLook& to);
  TButtonLook LookOf(bool focused) const;
  void Paint();
  RECT LabelRect();
  bool OverLabel(POINT point);
  void OnResize(int width, int height);
  void CopyToClipboard();

  std::shared_ptr<TISWException> FExc;
  TBoxForm FForm;
  bool FShowsReport = false;
  bool FOwnDrawing = false;  // the full box draws its buttons itself
  bool FClassic = false;
  int FDpi = 96;
  TBoxRuleFacts FFacts;
  std::array<std::u16string, kBoxButtonCount> FCaptions;
  int32_t FFocusedBtn = 0;  // as the setting FocusedBtn: the rules' choice when one is due
  HWND FMainWnd = nullptr;
  std::array<HWND, kBoxButtonCount> FButtons{};
  HWND FIconWnd = nullptr;
  int FTimerBtn = -1;
  DWORD FTime = 0;  // when the countdown started; 0 while none runs
  int FOldX = -1;
  DWORD FLastFocusTime = 0;
  bool FReshow = false;
  TScopedFont FFont1;  // the box's text and captions
  TScopedFont FFont3;  // the maker label
  TButtonCanvas FCanvas;
  TButtonCanvas FIconCanvas;
  std::array<TBoxImage, kBoxImageCount> FImages;
  RECT FReportArea{};
  std::unique_ptr<TReportTabs> FTabs;
  int FMinWidth = 0;
  int FMinHeight = 0;
  int FClientWidth = 0;
  int FClientHeight = 0;
  bool FSizingDone = false;
  int FNCLabelY = -1;
  bool FNCLabelIn = false;
  bool FCallbackRegistered = false;
};

TExceptionBox::~TExceptionBox() {
  // The callback is unregistered before the window goes. gOpenBox is cleared only while it still
  // names this box's window.
  if (FCallbackRegistered) FExc->UnregisterBugReportCallback(&PostReportChanged);
  HWND expected = FMainWnd;
  gOpenBox.compare_exchange_strong(expected, nullptr);
  // The window is destroyed here too, which covers a box whose Create failed after the window was
  // made.
  if (IsWindow(FMainWnd)) DestroyWindow(FMainWnd);
}

void TExceptionBox::ChooseButtons() {
  TISWException& e = *FExc;
  auto& shown = FFacts.Shown;
  switch (FForm) {
    case bfFullBox:
      shown = {e.GetSendBtnVisible(), e.GetSaveBtnVisible(),     e.GetPrintBtnVisible(),  e.GetShowBtnVisible(),
               e.GetContinueBtnVisible(), e.GetRestartBtnVisible(), e.GetCloseBtnVisible()};
      FCaptions = {e.GetSendBtnCaption(),     e.GetSaveBtnCaption(),    e.GetPrintBtnCaption(), e.GetShowBtnCaption(),
                   e.GetContinueBtnCaption(), e.GetRestartBtnCaption(), e.GetCloseBtnCaption()};
      break;
    case bfDetailBox:
      // The detail box uses the Show slot for its details button and the Continue slot for OK. The
      // simple box shows only OK.
      shown[bbShow] = shown[bbContinue] = true;
      FCaptions[bbShow] = e.GetDetailsBtnCaption();
      FCaptions[bbContinue] = e.GetOkBtnCaption();
      break;
    case bfSimpleBox:
      shown[bbContinue] = true;
      FCaptions[bbContinue] = e.GetOkBtnCaption();
      break;
  }
  FFacts.Form = FForm;
  FFacts.CanContinue = e.GetCanContinue();
  FFacts.AutoContinue = e.GetAutoContinue();
  const TExceptionTimes times = ProcessExceptionTimes();
  const int64_t now = SecondsNow();
  FFacts.AutoCloseDue = AutoActionDue(e.GetAutoClose(), times, now);
  FFacts.AutoRestartDue = AutoActionDue(e.GetAutoRestart(), times, now);
  // Auto close and auto restart are judged against the process's exception times and the current
  // second. A button the rules make due overrides the configured focused button; a negative result
  // means none is due.
  const int due = DueFocusButton(FFacts);
  FFocusedBtn = due >= 0 ? due : static_cast<int32_t>(e.GetFocusedButton());
}

std::u16string TExceptionBox::MessageText() {
  // A frozen program shows its freeze message in every form.
  if (FExc->GetExceptType() == etFrozen) return FExc->GetFrozenMsg();
  if (FForm == bfFullBox) return FExc->GetExceptMsg();
  const std::u16string message = FExc->GetExceptMessage();
  // A system's message runs its sentences together; a program's own is shown as written.
  return FExc->GetExceptObject() ? message : SentencesOnLines(message);
}

TBoxLayout TExceptionBox::Measure(const std::u16string& text) {
  TBoxMeasures measures;
  measures.Form = FForm;
  measures.ShowsReport = FShowsReport;
  measures.ClassicButtons = FClassic;
  measures.HasIcon = !FImages[biBig].Empty();
  measures.Dpi = FDpi;
  measures.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  measures.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  measures.CaptionHeight = GetSystemMetrics(SM_CYCAPTION);
  measures.Shown = FFacts.Shown;
  for (int button = 0; button < kBoxButtonCount; ++button) {
    // Only shown buttons are measured, and the others keep the widths TBoxMeasures starts with.
    // The measuring uses the font FCanvas.Create selected, so Create must have run first.
    if (measures.Shown[button]) measures.CaptionWidths[button] = FCanvas.TextWidth(FCaptions[button]);
  }
  RECT bounds{0, 0, BoxWrapWidth(measures), 0};
  // With DT_CALCRECT, DrawTextW only measures. It wraps at BoxWrapWidth and returns the text's
  // real width and the height it needs.
  DrawTextW(FCanvas.Dc(), WidePtr(text), static_cast<int>(text.size()), &bounds, kTextFormat | DT_CALCRECT);
  measures.TextWidth = bounds.right - bounds.left;
  measures.TextHeight = bounds.bottom - bounds.top;
  return LayoutExceptionBox(measures);
}

HWND TExceptionBox::CreateButton(int index, const TBoxRect& rect, bool defaultButton) {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // In the full box every button is owner drawn and none is the default push button. The other
  // forms use system push buttons, with the focus button as the default.
  style |= FOwnDrawing ? BS_OWNERDRAW : defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  const std::u16string& caption = FCaptions[index];
  const HWND button = CreateWindowExW(
      0, L"Button", WidePtr(caption), style, rect.Left, rect.Top, rect.Width, rect.Height, FMainWnd,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonIdBase + index)), GetModuleHandleW(nullptr), nullptr);
  if (!button) return nullptr;
  SetWindowLongPtrW(button, GWLP_USERDATA, index);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(FFont1.Get()), FALSE);
  return button;
}

void TExceptionBox::CreateControls(TBoxLayout& layout, const std::u16string& text) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!FImages[biBig].Empty()) {
    const TBoxRect& icon = layout.Icon;
    FIconWnd = CreateWindowExW(0, L"Button", L"", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_OWNERDRAW, icon.Left,
                               icon.Top, icon.Width, icon.Height, FMainWnd, nullptr, instance, nullptr);
    if (FIconWnd) SetWindowLongPtrW(FIconWnd, GWLP_USERDATA, biBig);
  }
  // Only the low 7 bits of FFocusedBtn are read as the button index. An index with no shown button
  // leaves no button as the default.
  const int focusIndex = FForm == bfFullBox ? (FFocusedBtn & 0x7F) : static_cast<int>(bbContinue);
  for (int button = 0; button < kBoxButtonCount; ++button) {
    if (FFacts.Shown[button]) FButtons[button] = CreateButton(button, layout.Buttons[button], button == focusIndex);
  }
  // When the rules rule out continuing, the continue button stays but is disabled, and DrawButton
  // then gives it the can't-continue image.
  if (ContinueDisabled(FFacts) && FButtons[bbContinue]) EnableWindow(FButtons[bbContinue], FALSE);
  const TBoxRect& textRect = layout.Text;
  const HWND message = CreateWindowExW(
      0, L"Static", WidePtr(text), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, textRect.Left,
      textRect.Top, textRect.Width, textRect.Height, FMainWnd, nullptr, instance, nullptr);
  if (message) SendMessageW(message, WM_SETFONT, reinterpret_cast<WPARAM>(FFont1.Get()), FALSE);
  // A negative label position turns off the separator, the label, its hand cursor and its click.
  FNCLabelY = layout.LabelY;
  if (FShowsReport) {
    const TBoxRect& report = layout.Report;
    FReportArea = {report.Left, report.Top, report.Left + report.Width, report.Top + report.Height};
    // The client height is passed by reference, so the report area's growth reaches PlaceWindow,
    // which runs after this.
    CreateReportTabs(layout.ClientHeight);
  }
}

void TExceptionBox::CreateReportTabs(int& clientHeight) {
  FTabs = std::make_unique<TReportTabs>(FMainWnd, FReportArea);
  FTabs->UpdateException(FExc);
  int needed = 0;
  int has = 0;
  // When the tabs give no header heights, the report area stays as the layout made it.
  if (!FTabs->HeaderViewHeights(needed, has)) return;
  // The room is how much more client height the screen allows, and ReportAreaGrowth keeps the
  // growth within it.
  const int room = BoxMaxClientHeight(GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_CYCAPTION)) - clientHeight;
  const int growth = ReportAreaGrowth(needed, has, room);
  if (growth <= 0) return;
  FReportArea.bottom += growth;
  clientHeight += growth;
  RECT tabs{};
  GetWindowRect(FTabs->Handle(), &tabs);
  // The tabs' window grows by the same amount at the bottom. SWP_NOMOVE keeps its top where the
  // layout put it.
  SetWindowPos(FTabs->Handle(), nullptr, 0, 0, tabs.right - tabs.left, tabs.bottom - tabs.top + growth,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TExceptionBox::IsInReportTabs(HWND window) const {
  // Child windows count too, so keys and notifications from the report's inner controls are
  // recognised.
  return FTabs && window && (window == FTabs->Handle() || IsChild(FTabs->Handle(), window));
}

void TExceptionBox::PlaceWindow(const TBoxLayout& layout) {
  RECT frame{0, 0, layout.ClientWidth, layout.ClientHeight};
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(FMainWnd, GWL_STYLE));
  // The client size is turned into a window size for the style the box really has, sizeable frame
  // or not, so the client area matches the layout.
  AdjustWindowRectEx(&frame, style, FALSE, kBoxExStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(FMainWnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // This first size becomes the minimum tracking size, so a sizeable box can only grow.
  FMinWidth = width;
  FMinHeight = height;
  FClientWidth = layout.ClientWidth;
  FClientHeight = layout.ClientHeight;
  // FSizingDone gates WM_GETMINMAXINFO and OnResize, so sizes sent while the window is still being
  // built are ignored.
  FSizingDone = true;
}

void TExceptionBox::StartCountdown() {
  FTimerBtn = CountdownButton(FFacts);
  // No countdown runs when the rules name no button, that button was not created, or the auto
  // delay is 0.
  if (FTimerBtn < 0 || !FButtons[FTimerBtn] || FExc->GetAutoDelay() == 0) {
    FTimerBtn = -1;
    return;
  }
  FTime = GetTickCount();
  // FTime 0 means no countdown is running, so a tick count that happens to read 0 is moved to 1.
  if (FTime == 0) FTime = 1;
  SetTimer(FMainWnd, kCountdownTimer, kCountdownTickMs, nullptr);
}

bool TExceptionBox::Create(bool beep) {
  if (FForm == bfFullBox && FExc->GetAutoShowBugReport()) {
    FShowsReport = true;
    // The visibility is changed on the exception itself, before ChooseButtons reads it, so the
    // full box leaves out the Show button.
    FExc->SetShowBtnVisible(false);  // the report is shown already
  }
  ChooseButtons();
  const std::u16string text = MessageText();
  const std::u16string title = FForm == bfFullBox ? FExc->GetTitleBar() : ProgramTitle();

  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterBoxClass(instance)) return false;
  const DWORD style = kBoxStyle | (FShowsReport ? kSizeableStyle : 0);
  FMainWnd = CreateWindowExW(kBoxExStyle, kExceptionBoxClass, WidePtr(title), style, 0, 0, 100, 100, nullptr, nullptr,
                             instance, nullptr);
  if (!FMainWnd) return false;
  // The box pointer is stored before the procedure is swapped, because every later message goes to
  // WindowProc.
  SetWindowLongPtrW(FMainWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(FMainWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  if (!FShowsReport) {
    if (const HMENU menu = GetSystemMenu(FMainWnd, FALSE)) {
      // A box that cannot be sized loses the size-related commands from its system menu.
      for (const UINT command : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_SIZE}) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
      }
    }
  }

  FDpi = PrimaryMonitorDpi();
  FFont1 = CreateFontOf(L"Tahoma", 11, FDpi);
  // A second face at 12 pixels is tried when the first font cannot be created.
  if (!FFont1) FFont1 = CreateFontOf(L"MS Sans Serif", 12, FDpi);
  FFont3 = CreateFontOf(L"Small Fonts", 8, FDpi);
  // FCanvas's context measures captions, the message and the label, so it must exist before
  // Measure runs.
  FCanvas.Create(FFont1.Get());
  FOwnDrawing = FForm == bfFullBox;
  FClassic = FOwnDrawing && FExc->GetNoOwnerDrawButtons();
  const uintptr_t module = FExc->Module();
  // The images come from the module the exception belongs to, or from the program's module when
  // Module() is 0.
  const HMODULE images = module ? reinterpret_cast<HMODULE>(module) : GetModuleHandleW(nullptr);
  for (int index = 0; index < kBoxImageCount; ++index) FImages[index] = LoadBoxImage(images, index);

  TBoxLayout layout = Measure(text);
  // One bitmap of DrawingWidth by ButtonHeight serves every button. Paint cuts a larger button
  // down to it.
  FCanvas.CreateBitmap(layout.DrawingWidth, layout.ButtonHeight);
  if (FIconCanvas.Create(FFont1.Get())) FIconCanvas.CreateBitmap(layout.Icon.Width, layout.Icon.Height);
  CreateControls(layout, text);
  PlaceWindow(layout);
  if (FForm == bfFullBox) StartCountdown();

  if (beep) MessageBeep(MB_ICONHAND);
  ShowWindow(FMainWnd, SW_SHOW);
  // A box that comes up minimised is restored before it is brought to the front.
  if (IsIconic(FMainWnd)) ShowWindow(FMainWnd, SW_RESTORE);
  BringWindowToTop(FMainWnd);
  SetForegroundWindow(FMainWnd);
  const int focusIndex = FForm == bfFullBox ? (FFocusedBtn & 0x7F) : static_cast<int>(bbContinue);
  // Only an enabled button that was created takes the focus. A disabled continue button leaves the
  // focus where the system put it.
  if (focusIndex < kBoxButtonCount && FButtons[focusIndex] && IsWindowEnabled(FButtons[focusIndex])) {
    SetFocus(FButtons[focusIndex]);
  }

  // gOpenBox is set only once the window and its controls exist, and before the callback is
  // registered, so a posted change always has a window ready.
  gOpenBox = FMainWnd;
  if (FExc->GetExceptType() == etFrozen) {
    if (const auto ask = GetExceptionActions().RequestFreezeAnswer) ask(FMainWnd);
  }
  FExc->RegisterBugReportCallback(&PostReportChanged, false);
  // FCallbackRegistered lets the destructor unregister only what was registered. It stays false
  // when Create returns early.
  FCallbackRegistered = true;
  return true;
}

void TExceptionBox::CopyToClipboard() {
  // With the report shown, the whole bug report is copied; otherwise only the exception's message.
  PutTextOnClipboard(FExc->GetAutoShowBugReport() ? FExc->GetBugReport(false, 0) : FExc->GetExceptMessage());
}

void TExceptionBox::RunLoop() {
  MSG message{};
  while (IsWindow(FMainWnd)) {
    // A null window filter gets every message of the thread, including those for the report's
    // controls.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The thread's own loop is to see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    // On a GetMessageW error the loop ends and the window is left to the destructor.
    if (got == -1) break;
    if (message.message == WM_KEYDOWN) {
      if (message.wParam == VK_ESCAPE) {
        // Escape is turned into WM_CLOSE, so it follows the same close-action rules as the
        // caption's close button.
        PostMessageW(FMainWnd, WM_CLOSE, 0, 0);
        continue;
      }
      if (message.wParam == VK_F1) {
        RunGuarded([&] { FExc->RunActionHandlers(eaHelp, FMainWnd); });
        continue;
      }
      // GetKeyState is negative while its high bit is set, which means Ctrl is held down.
      if (message.wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
        RunGuarded([&] { CopyToClipboard(); });
        continue;
      }
    }
    // The report's view takes its own keys (arrows, Ctrl+C).
    if (!IsInReportTabs(message.hwnd) && IsDialogMessageW(FMainWnd, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

int TExceptionBox::ButtonIndexOf(HWND window) const {
  for (int button = 0; button < kBoxButtonCount; ++button) {
    if (window && FButtons[button] == window) return button;
  }
  return -1;
}

void TExceptionBox::OnClose() {
  // Any other close action does nothing, and since WM_CLOSE is not passed on, the box then stays
  // open.
  switch (CloseActionOf(FFacts, FFocusedBtn)) {
    case caContinue:
      Act(bbContinue);
      break;
    case caRestart:
      Act(bbRestart);
      break;
    case caClose:
      Act(bbClose);
      break;
  }
}

void TExceptionBox::StopCountdown() {
  // FTime 0 means the countdown has already stopped or never started, so repeated calls are
  // harmless.
  if (FTime == 0) return;
  KillTimer(FMainWnd, kCountdownTimer);
  FTime = 0;
  FOldX = -1;
  // The line goes with the countdown.
  if (FTimerBtn >= 0 && FButtons[FTimerBtn]) InvalidateRect(FButtons[FTimerBtn], nullptr, FALSE);
}

void TExceptionBox::OnTimer() {
  const uint32_t delay = FExc->GetAutoDelay();
  if (FTime == 0 || delay == 0 || FTimerBtn < 0) return;
  const HWND button = FButtons[FTimerBtn];
  RECT client{};
  GetClientRect(button, &client);
  // Unsigned subtraction of tick counts stays correct when GetTickCount wraps around.
  const int x = CountdownX(GetTickCount() - FTime, client.right, delay, FClassic);
  if (x == FOldX) return;
  FOldX = x;
  // Once the line has passed, the click is posted, not called, so the press runs after this timer
  // message. FTime stays set, and the StopCountdown in Press clears it.
  if (CountdownPassed(x, client.right, FClassic)) {
    PostMessageW(FMainWnd, WM_COMMAND, MAKEWPARAM(kButtonIdBase + FTimerBtn, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    KillTimer(FMainWnd, kCountdownTimer);
    return;
  }
  InvalidateRect(button, nullptr, FALSE);
}

void TExceptionBox::Press(int index) {
  StopCountdown();
  if (FOwnDrawing) {
    const HWND button = FButtons[index];
    // The Show button fades once from the focused look to the plain one, since the box closes
    // right after.
    if (index == bbShow) {
      FlashButton(button, FocusedButtonLook(), PlainButtonLook());
    } else if (GetTickCount() - FLastFocusTime > kFlashPauseMs) {
      const bool focused = GetFocus() == button;
      FlashButton(button, LookOf(focused), LookOf(false));
      Sleep(kFrameMs);
      FlashButton(button, LookOf(false), LookOf(focused));
    }
  }
  Act(index);
}

void TExceptionBox::Act(int index) {
  switch (index) {
    case bbShow:
      DoDetails();
      break;
    case bbContinue:
      // When the program cannot continue, the continue button closes it instead.
      if (FExc->GetCanContinue()) {
        FExc->ContinueApplication(FMainWnd);
      } else {
        FExc->CloseApplication(FMainWnd);
      }
      break;
    case bbRestart:
      FExc->RestartApplication(FMainWnd);
      break;
    case bbClose:
      FExc->CloseApplication(FMainWnd);
      break;
    case bbSend:
      FExc->SendBugReport(FMainWnd);
      break;
    case bbSave:
      FExc->SaveBugReport(FMainWnd);
      break;
    case bbPrint:
      FExc->PrintBugReport(FMainWnd);
      break;
    default:
      break;
  }
}

void TExceptionBox::DoDetails() {
  FExc->RunActionHandlers(eaShowBugReport, FMainWnd);
  // RunExceptionBox reads FReshow after RunLoop ends, and RunLoop ends because the window is
  // destroyed here.
  FReshow = true;
  CloseMainWnd();
}

void TExceptionBox::CloseMainWnd() {
  // The report tabs are destroyed before the main window they live in.
  FTabs.reset();
  if (IsWindow(FMainWnd)) DestroyWindow(FMainWnd);
}

TButtonLook TExceptionBox::LookOf(bool focused) const {
  // Classic buttons always use the plain look, whatever the focus.
  return focused && !FClassic ? FocusedButtonLook() : PlainButtonLook();
}

void TExceptionBox::DrawButton(HWND button, HDC dc, bool selected, bool focused, const TButtonLook& look) {
  const int index = ButtonIndexOf(button);
  if (index < 0) return;
  RECT client{};
  GetClientRect(button, &client);
  TButtonFace face;
  face.Caption = FCaptions[index];
  face.Enabled = IsWindowEnabled(button) != FALSE;
  // A disabled continue button takes the can't-continue image. Every other button uses the image
  // with its own index, which follows TBoxButton order.
  const int image = index == bbContinue && !face.Enabled ? static_cast<int>(biCantContinue) : index;
  face.Image = &FImages[image];
  face.Selected = selected;
  face.Focused = focused;
  face.Classic = FClassic;
  // Until a tick has moved the line, it is drawn at x 0.
  if (index == FTimerBtn && FTime != 0) face.CountdownX = FOldX < 0 ? 0 : FOldX;
  face.Look = look;
  FCanvas.Paint(dc, client.right, client.bottom, face);
}

void TExceptionBox::FlashButton(HWND button, const TButtonLook& from, const TButtonLook& to) {
  if (FClassic || !button) return;
  const HDC dc = GetDC(button);
  if (!dc) return;
  for (int frame = 1; frame <= kFlashFrames; ++frame) {
    // The frames run from 1 to 8, so the last frame is exactly the target look and frame 0, the
    // look already shown, is skipped. Drawing goes straight to the button's context, outside
    // WM_PAINT.
    DrawButton(button, dc, false, false, BlendLooks(from, to, frame, kFlashFrames));
    GdiFlush();
    Sleep(kFrameMs);
  }
  ReleaseDC(button, dc);
  // The time is taken after the animation has ended, so the 200 ms pause in Press counts from its
  // end.
  FLastFocusTime = GetTickCount();
}

void TExceptionBox::OnDrawItem(const DRAWITEMSTRUCT& item) {
  // The icon window is an owner-drawn disabled button, so its drawing arrives here as well.
  if (item.hwndItem == FIconWnd) {
    FIconCanvas.PaintPicture(item.hDC, FImages[biBig], SystemRgb(COLOR_BTNFACE));
    return;
  }
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  // Only a focus change animates. A plain redraw or a press just draws the button's current state.
  if ((item.itemAction & ODA_FOCUS) && !FClassic) {
    // Moving the focus to another button ends the countdown; the focus fades in and out.
    if (focused && ButtonIndexOf(item.hwndItem) != FTimerBtn) StopCountdown();
    FlashButton(item.hwndItem, LookOf(!focused), LookOf(focused));
  }
  DrawButton(item.hwndItem, item.hDC, (item.itemState & ODS_SELECTED) != 0, focused, LookOf(focused));
}

RECT TExceptionBox::LabelRect() {
  RECT client{};
  GetClientRect(FMainWnd, &client);
  const HDC dc = FCanvas.Dc();
  // FFont3 is selected into FCanvas's context only for the measurement and then put back, so the
  // context keeps the caption font.
  const HGDIOBJ old = SelectObject(dc, FFont3.Get());
  const std::u16string text(kMakerLabelText);
  SIZE size{};
  GetTextExtentPoint32W(dc, WidePtr(text), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  const int right = client.right - MulDiv(kLabelRight, FDpi, 96);
  // The label ends 15 pixels before the right edge and is 10 pixels high, both scaled. At 120 dpi
  // that is MulDiv(15, 120, 96) = 19, from 18.75, and MulDiv(10, 120, 96) = 13, from 12.5.
  return {right - size.cx, FNCLabelY, right, FNCLabelY + MulDiv(kLabelHeight, FDpi, 96)};
}

bool TExceptionBox::OverLabel(POINT point) {
  if (FNCLabelY < 0) return false;
  const RECT label = LabelRect();
  // The comparisons are strict, so the rectangle's edges count as outside.
  return point.x > label.left && point.x < label.right && point.y > label.top && point.y < label.bottom;
}

void TExceptionBox::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(FMainWnd, &paint);
  if (dc && FNCLabelY >= 0) {
    RECT client{};
    GetClientRect(FMainWnd, &client);
    // The separator: from the button face on the left to the dark shadow on the right.
    const int lineY = FNCLabelY + MulDiv(kLineBelowLabel, FDpi, 96);
    const int lineEnd = client.right - MulDiv(6, FDpi, 96);
    const TRgb face = SystemRgb(COLOR_BTNFACE);
    const TRgb shadow = SystemRgb(COLOR_3DDKSHADOW);
    for (int x = 0; x < lineEnd; ++x) {
      // The colour runs from the button face at x 0 towards the dark shadow as x nears lineEnd,
      // which lies 6 scaled pixels before the right edge.
      const TRgb colour = BlendColour(face, shadow, x, lineEnd);
      SetPixelV(dc, x, lineY, RGB(colour.R, colour.G, colour.B));
    }
    const RECT label = LabelRect();
    const HGDIOBJ old = SelectObject(dc, FFont3.Get());
    // An opaque background in the face colour lets a hover change redraw the label over its old
    // text, since that redraw does not erase the background.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, FNCLabelIn ? kLabelHoverColour : GetSysColor(COLOR_3DDKSHADOW));
    const std::u16string text(kMakerLabelText);
    TextOutW(dc, label.left, label.top, WidePtr(text), static_cast<int>(text.size()));
    SelectObject(dc, old);
  }
  EndPaint(FMainWnd, &paint);
}

void TExceptionBox::OnResize(int width, int height) {
  // Nothing happens before PlaceWindow has run, or when the client size has not changed.
  if (!FSizingDone || (width == FClientWidth && height == FClientHeight)) return;
  const int widthChange = width - FClientWidth;
  const int heightChange = height - FClientHeight;
  FClientWidth = width;
  FClientHeight = height;
  // The right group keeps to the right edge.
  for (const int button : {bbContinue, bbRestart, bbClose}) {
    const HWND window = FButtons[button];
    if (!window || widthChange == 0) continue;
    RECT rect{};
    GetWindowRect(window, &rect);
    // The button's screen rectangle is mapped into client coordinates, so it can be moved relative
    // to the box.
    MapWindowPoints(nullptr, FMainWnd, reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(window, nullptr, rect.left + widthChange, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The report's area takes the rest.
  FReportArea.right += widthChange;
  FReportArea.bottom += heightChange;
  if (FTabs) {
    RECT tabs{};
    GetWindowRect(FTabs->Handle(), &tabs);
    SetWindowPos(FTabs->Handle(), nullptr, 0, 0, tabs.right - tabs.left + widthChange,
                 tabs.bottom - tabs.top + heightChange, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT strip{};
  GetClientRect(FMainWnd, &strip);
  // Only the label's strip is invalidated and erased, because the separator's end and the label
  // move with the right edge.
  strip.top = FNCLabelY;
  strip.bottom = FNCLabelY + MulDiv(kLabelHeight, FDpi, 96);
  InvalidateRect(FMainWnd, &strip, TRUE);
}

LRESULT CALLBACK TExceptionBox::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedWindowMessage(window, message, wParam, lParam, &TExceptionBox::Handle);
}

LRESULT TExceptionBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  // A send that started the user's mail program left the box below its window until the
  // user comes back to the box.
  AnswerTopmostPause(FMainWnd, message, wParam);
  switch (message) {
    case WM_SYSCOMMAND:
      // The low 4 bits of a system command are masked off before it is compared with SC_CLOSE.
      if ((wParam & 0xFFF0) != SC_CLOSE) break;
      [[fallthrough]];
    case WM_CLOSE:
      OnClose();
      // The message is not passed on, so the window stays open unless the action OnClose picks
      // closes it.
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETCURSOR: {
      POINT point{};
      GetCursorPos(&point);
      ScreenToClient(FMainWnd, &point);
      // The hand cursor is shown only when the cursor is over the box itself, not over a child
      // window.
      if (reinterpret_cast<HWND>(wParam) == FMainWnd && OverLabel(point)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    case WM_MOUSEMOVE: {
      // The coordinates are read as signed shorts, so positions left of or above the client area
      // stay negative.
      const bool in = OverLabel(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      if (in != FNCLabelIn) {
        FNCLabelIn = in;
        const RECT label = LabelRect();
        InvalidateRect(FMainWnd, &label, FALSE);
        // Leaving the window from the label leaves it too.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, FMainWnd, 0};
        // Leave tracking is asked for only on entering the label. WM_MOUSELEAVE then clears the
        // hover state.
        if (in) TrackMouseEvent(&track);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (FNCLabelIn) {
        FNCLabelIn = false;
        const RECT label = LabelRect();
        InvalidateRect(FMainWnd, &label, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN:
      if (OverLabel(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))})) OpenMakerSite();
      return 0;
    case WM_GETMINMAXINFO:
      if (FSizingDone) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {FMinWidth, FMinHeight};
        return 0;
      }
      break;
    case WM_SIZE:
      OnResize(LOWORD(lParam), HIWORD(lParam));
      // The message also goes on to DefWindowProcW after the controls have been moved.
      break;
    case WM_DRAWITEM:
      OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      // Returning TRUE marks the item as drawn.
      return TRUE;
    case WM_COMMAND: {
      // Enter comes as IDOK: the focused button is pressed.
      const HWND control = LOWORD(wParam) == IDOK ? GetFocus() : reinterpret_cast<HWND>(lParam);
      const int index = ButtonIndexOf(control);
      // An IDOK command presses the focused button, as long as that is one of the box's buttons.
      if (index >= 0 && (HIWORD(wParam) == BN_CLICKED || LOWORD(wParam) == IDOK)) Press(index);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kCountdownTimer) OnTimer();
      return 0;
    case kBoxReportChanged:
      // The report's change reaches the tabs on the box's own thread, through the message
      // PostReportChanged posted.
      if (FTabs) FTabs->ReportChanged();
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      LRESULT result = 0;
      // Only notifications from the report tabs or their children are offered to them. When
      // HandleNotify does not handle one, it falls through to DefWindowProcW.
      if (FTabs && IsInReportTabs(header.hwndFrom) && FTabs->HandleNotify(header, result)) return result;
      break;
    }
    case kBoxShowDetails:
      DoDetails();
      return 0;
    case kBoxClose:
      CloseMainWnd();
      return 0;
    case WM_NULL:
      // A WM_NULL carrying kFreezeEndedParam in both parameters closes the box. Any other WM_NULL
      // is ignored.
      if (wParam == kFreezeEndedParam && lParam == static_cast<LPARAM>(kFreezeEndedParam)) CloseMainWnd();
      return 0;
    case WM_NCDESTROY:
      // The box pointer stored with the window is cleared as the window's last message passes.
      SetWindowLongPtrW(FMainWnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(FMainWnd, message, wParam, lParam);
}

}  // namespace

void RunExceptionBox(const std::shared_ptr<TISWException>& exception, TBoxForm form, bool beep) {
  bool reshow = false;
  {
    // The box lives in an inner scope, so its window and callback are gone before a second box is
    // created.
    TExceptionBox box(exception, form);
    if (!box.Create(beep)) return;
    box.RunLoop();
    reshow = box.Reshow();
  }
  // The simple box is never shown again, and neither is any box unless details were asked for.
  if (!reshow || form == bfSimpleBox) return;
  // The full box again, with the report and without anything automatic.
  exception->SetAutoShowBugReport(true);
  // These settings are written on the exception itself, so the next Create shows the report and
  // finds no automatic action due.
  exception->SetAutoContinue(false);
  exception->SetAutoRestart(0);
  exception->SetAutoClose(0);
  // The box opened again does not beep.
  RunExceptionBox(exception, bfFullBox, false);
}

}  // namespace palvetta
