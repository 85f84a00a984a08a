/*
 * Shows a work's progress in a topmost tool window with a caption, an optional picture, a text
 * line and a bar, all fed from TProgressAreas. The thread that calls Show owns the window, and
 * FLock guards the state that other threads change. Changes made on other threads reach the window
 * as a posted refresh message, while changes made on the window's own thread redraw it at once.
 * Closing also goes through the window's thread: only a close asked for through Close destroys the
 * window. The close box and Escape only set the cancel event.
 */
#include "crash/progress/win/progress_alert.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "crash/progress/progress_bitmap.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

constexpr wchar_t kWindowClass[] = L"prgrAlertWndClass";
constexpr UINT kClassStyle = CS_CLASSDC | CS_PARENTDC;
constexpr DWORD kWindowStyle = WS_CAPTION;
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT;
// Asks the window's thread to show the current state (posted by other threads).
constexpr UINT kRefreshMessage = WM_APP + 0x1A1;
// How long another thread's Close waits for the window's thread to take the Close
// command; after that the command stays posted.
constexpr DWORD kCloseWaitMs = 5000;
// Messages dispatched by one ProcessMessages at most: a window that keeps asking to be
// painted must not hold the caller.
constexpr int kMaxDispatched = 1000;

// Succeeds also when the class already exists, so later windows and other instances reuse the
// registration.
bool RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = kClassStyle;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The system-colour brush for the button face; Measure blends the picture onto this same colour,
  // so its soft edges match the background.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A negative height asks for the character height in pixels; when Tahoma cannot be made, a
// 12-pixel MS Sans Serif is tried instead.
HFONT CreateProgressFont() {
  HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
  if (!font) {
    font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
  }
  return font;
}

// The bytes of the module's bitmap resource; empty when it has none.
std::string_view BitmapResource(HMODULE module, const std::u16string& name) {
  if (name.empty()) return {};
  const HRSRC found = FindResourceW(module, WidePtr(name), MAKEINTRESOURCEW(2));  // RT_BITMAP
  if (!found) return {};
  const HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  // A bitmap resource holds no file header and begins at the 40-byte info header, which is the
  // layout BlendProgressBitmap checks the size of.
  return {static_cast<const char*>(bytes), SizeofResource(module, found)};
}

}  // namespace

// The memory DC, with the font selected into it, serves Measure; the old font is kept so that it
// can be selected back before the DC is deleted.
TIProgressAlert::TIProgressAlert(std::u16string_view title, HMODULE bitmapModule, std::u16string_view bitmapName)
    : FTitle(title), FBmpModule(bitmapModule), FBmpName(bitmapName) {
  FFont = CreateProgressFont();
  FTmpDC = CreateCompatibleDC(nullptr);
  if (FTmpDC && FFont) FOldFont = SelectObject(FTmpDC, FFont);
}

TIProgressAlert::~TIProgressAlert() {
  Close();
  {
    std::lock_guard lock(FLock);
    // A window whose thread has not taken the Close command yet no longer reaches here.
    if (FMainWnd) SetWindowLongPtrW(FMainWnd, GWLP_USERDATA, 0);
  }
  // Closing FPosEvent gives up this window's corner slot, so that a later window can take it.
  if (FPosEvent) CloseHandle(FPosEvent);
  if (FCancel) CloseHandle(FCancel);
  if (FTmpDC) {
    if (FOldFont) SelectObject(FTmpDC, FOldFont);
    DeleteDC(FTmpDC);
  }
  if (FFont) DeleteObject(FFont);
}

std::shared_ptr<IProgressAlert> CreateProgressAlert(std::u16string_view title, HMODULE bitmapModule,
                                                    std::u16string_view bitmapName) {
  return std::make_shared<TIProgressAlert>(title, bitmapModule, bitmapName);
}

std::u16string TIProgressAlert::GetTitle() {
  std::lock_guard lock(FLock);
  return FTitle;
}

// An unchanged title returns early. A title change does not pump messages, even on the window's
// thread.
void TIProgressAlert::SetTitle(std::u16string_view title) {
  {
    std::lock_guard lock(FLock);
    if (FTitle == title) return;
    FTitle = title;
  }
  Changed(false);
}

int TIProgressAlert::GetPosition() {
  std::lock_guard lock(FLock);
  return FAreas.Position();
}

// Passing true lets a caller on the window's thread, which is busy with the work itself, still
// have the bar repainted.
void TIProgressAlert::SetPosition(int position) {
  {
    std::lock_guard lock(FLock);
    FAreas.SetPosition(position);
  }
  Changed(true);
}

// Only the first area changes what is shown. The window's size is measured at Show, so areas added
// afterwards do not resize it.
void TIProgressAlert::AddArea(int64_t weight, std::u16string_view text) {
  bool first = false;
  {
    std::lock_guard lock(FLock);
    first = FAreas.Add(weight, text);
  }
  if (first) Changed(false);
}

// Nothing is refreshed here: the window keeps its last text and bar until the next change.
void TIProgressAlert::ClearAreas() {
  std::lock_guard lock(FLock);
  FAreas.Clear();
}

void TIProgressAlert::AreaDone() {
  bool changed = false;
  {
    std::lock_guard lock(FLock);
    changed = FAreas.SetCurrent(FAreas.Current() + 1);
  }
  if (changed) Changed(true);
}

int TIProgressAlert::GetCurrentArea() {
  std::lock_guard lock(FLock);
  return FAreas.Current();
}

void TIProgressAlert::SetCurrentArea(int index) {
  bool changed = false;
  {
    std::lock_guard lock(FLock);
    changed = FAreas.SetCurrent(index);
  }
  if (changed) Changed(true);
}

HWND TIProgressAlert::Window() {
  std::lock_guard lock(FLock);
  return FMainWnd;
}

int TIProgressAlert::ScreenSlot() {
  std::lock_guard lock(FLock);
  return FSlot;
}

// The window and its owning thread are read under the lock, and the window is then used after the
// lock is released, because Refresh and ProcessMessages take FLock themselves. Other threads only
// post a refresh; that message waits until the window's thread reads its queue.
void TIProgressAlert::Changed(bool processMessages) {
  HWND window = nullptr;
  bool own = false;
  {
    std::lock_guard lock(FLock);
    window = FMainWnd;
    own = FWindowThread == GetCurrentThreadId();
  }
  if (!window) return;
  if (!own) {
    PostMessageW(window, kRefreshMessage, 0, 0);
    return;
  }
  Refresh();
  if (processMessages) ProcessMessages();
}

// The shown state is copied under the lock, and window calls are made after it is released.
// FShownTitle and FShownText are touched only on the window's thread.
void TIProgressAlert::Refresh() {
  HWND window = nullptr;
  HWND label = nullptr;
  HWND bar = nullptr;
  std::u16string title;
  std::u16string text;
  int position = 0;
  {
    std::lock_guard lock(FLock);
    window = FMainWnd;
    label = FLabel;
    bar = FBar;
    title = FTitle;
    text = FAreas.CurrentText();
    position = FAreas.BarPosition();
  }
  if (!window) return;
  // Only what changed is set again: the text line would flicker with every step.
  if (title != FShownTitle) {
    SetWindowTextW(window, WidePtr(title));
    FShownTitle = title;
  }
  if (label && text != FShownText) {
    SetWindowTextW(label, WidePtr(text));
    FShownText = text;
  }
  // The bar is set on every call, because its range is also 0..kProgressFull.
  if (bar) SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

// PeekMessage reads only the calling thread's queue, hence the thread check. The two ranges skip
// WM_QUIT, which leaves a quit message in the queue for the thread's own loop.
void TIProgressAlert::ProcessMessages() {
  {
    std::lock_guard lock(FLock);
    if (FWindowThread != GetCurrentThreadId()) return;
  }
  MSG message;
  for (int dispatched = 0; dispatched < kMaxDispatched; ++dispatched) {
    if (!PeekMessageW(&message, nullptr, 0, WM_QUIT - 1, PM_REMOVE) &&
        !PeekMessageW(&message, nullptr, WM_QUIT + 1, ~0u, PM_REMOVE)) {
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Called under FLock. The first named event this process creates fresh marks a free slot, and
// FPosEvent holds that slot until destruction. For example, if slots 0 and 1 are held by other
// windows, slot 2 is taken and the window stands two of its heights higher.
int TIProgressAlert::TakeScreenSlot() {
  if (FSlot >= 0) return FSlot;
  for (int slot = 0; slot < kProgressSlots; ++slot) {
    const std::wstring name = L"swProgressAlertPos" + std::to_wstring(slot);
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, name.c_str());
    if (event && GetLastError() != ERROR_ALREADY_EXISTS) {
      FPosEvent = event;
      FSlot = slot;
      return slot;
    }
    if (event) CloseHandle(event);
  }
  // Every slot is taken: the first one is shared.
  FSlot = 0;
  return FSlot;
}

// Returns false while a window is already shown. The calling thread becomes the window's thread,
// and `this` travels in the create parameters for WindowProc to store.
bool TIProgressAlert::Show(HWND parent, bool activate) {
  std::u16string title;
  std::vector<std::u16string> texts;
  {
    std::lock_guard lock(FLock);
    if (FMainWnd) return false;
    if (FAreas.Count() == 0) FAreas.Add(kProgressFull, u"Please wait...");
    title = FTitle;
    texts = FAreas.TextsFromCurrent();
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterWindowClass(instance, &WindowProc)) return false;
  // The parent is disabled so that the window acts modally; it is re-enabled if creation fails,
  // and otherwise by GiveParentBack.
  if (parent) EnableWindow(parent, FALSE);
  // Reset so that a window shown again after Close treats the close box as a cancel once more.
  FClosing = false;
  // A window the user may cancel has its close box.
  const DWORD style = kWindowStyle | (FCancel ? WS_SYSMENU : 0);
  const HWND window = CreateWindowExW(kWindowExStyle, kWindowClass, WidePtr(title), style, 0, 0, 100, 100, parent,
                                      nullptr, instance, this);
  if (!window) {
    if (parent) EnableWindow(parent, TRUE);
    return false;
  }
  {
    // Until these are stored, Changed and Close from other threads see no window and do nothing.
    std::lock_guard lock(FLock);
    FParentWindow = parent;
    FMainWnd = window;
    FWindowThread = GetCurrentThreadId();
  }
  FShownTitle = title;
  FShownText.clear();
  // The window has a fixed size, so the system menu keeps only its close command.
  if (const HMENU menu = GetSystemMenu(window, FALSE)) {
    for (const UINT command : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_SIZE}) DeleteMenu(menu, command, MF_BYCOMMAND);
  }
  // The text is set before the window is placed and shown, so it first appears complete.
  const TProgressLayout layout = LayoutProgressWindow(Measure(texts));
  CreateControls(window, instance, layout);
  Refresh();
  Place(window, layout, activate);
  UpdateWindow(window);
  return true;
}

// Without the memory DC, the bounds stay 420 wide and 0 high.
TProgressMeasures TIProgressAlert::Measure(const std::vector<std::u16string>& texts) {
  TProgressMeasures measures;
  // The window is as large as the largest text still to come.
  for (const std::u16string& text : texts) {
    RECT bounds{0, 0, kProgressWrapWidth, 0};
    if (FTmpDC) DrawTextW(FTmpDC, WidePtr(text), static_cast<int>(text.size()), &bounds, kTextFormat);
    measures.TextWidth = std::max(measures.TextWidth, static_cast<int>(bounds.right - bounds.left));
    measures.TextHeight = std::max(measures.TextHeight, static_cast<int>(bounds.bottom - bounds.top));
  }
  const std::string_view resource = BitmapResource(FBmpModule, FBmpName);
  measures.Bitmap = !resource.empty();
  if (measures.Bitmap) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    FBitmapPixels = BlendProgressBitmap(resource, GetRValue(face), GetGValue(face), GetBValue(face));
  }
  measures.ScrollArrowHeight = GetSystemMetrics(SM_CYVSCROLL);
  measures.DialogFrameWidth = GetSystemMetrics(SM_CXDLGFRAME);
  measures.DialogFrameHeight = GetSystemMetrics(SM_CYDLGFRAME);
  measures.SmallCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
  return measures;
}

// The handles are stored under the lock because Refresh and WM_DESTROY read them.
void TIProgressAlert::CreateControls(HWND window, HINSTANCE instance, const TProgressLayout& layout) {
  const auto create = [&](const wchar_t* className, DWORD style, const TProgressRect& at) {
    return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, at.Left, at.Top, at.Width, at.Height,
                           window, nullptr, instance, nullptr);
  };
  // The picture is a disabled button that the window draws.
  const HWND bitmap = layout.Bitmap.Width > 0 ? create(L"Button", WS_DISABLED | BS_OWNERDRAW, layout.Bitmap) : nullptr;
  FDrawBitmap = bitmap != nullptr;
  const HWND label = create(L"Static", SS_LEFT | SS_NOPREFIX, layout.Label);
  if (label && FFont) SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  const HWND bar = create(PROGRESS_CLASSW, 0, layout.Bar);
  // The bar's range is 0..kProgressFull, which is the scale BarPosition returns.
  if (bar) SendMessageW(bar, PBM_SETRANGE32, 0, kProgressFull);
  std::lock_guard lock(FLock);
  FBmpWnd = bitmap;
  FLabel = label;
  FBar = bar;
}

// An activating window is centred and brought to the foreground. Any other window goes to its
// corner slot and is never activated.
void TIProgressAlert::Place(HWND window, const TProgressLayout& layout, bool activate) {
  if (activate) {
    const TScreenPoint at = CentredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                            layout.Width, layout.Height);
    SetWindowPos(window, HWND_TOPMOST, at.X, at.Y, layout.Width, layout.Height, 0);
    ShowWindow(window, SW_SHOWNORMAL);
    BringWindowToTop(window);
    SetForegroundWindow(window);
    return;
  }
  RECT work{};
  const TScreenArea area = SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)
                               ? TScreenArea{work.left, work.top, work.right, work.bottom}
                               : FallbackWorkArea(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN),
                                                  GetSystemMetrics(SM_CYCAPTION));
  int slot = 0;
  {
    std::lock_guard lock(FLock);
    slot = TakeScreenSlot();
  }
  const TScreenPoint at = CornerPosition(area, layout.Width, layout.Height, slot);
  SetWindowPos(window, HWND_TOPMOST, at.X, at.Y, layout.Width, layout.Height, SWP_NOACTIVATE);
  ShowWindow(window, SW_SHOWNOACTIVATE);
}

// FDrawBitmap is cleared first so that paints during closing draw nothing. From another thread,
// FClosing lets SC_CLOSE through Handle to DefWindowProc, whose WM_CLOSE then destroys the window
// on its own thread. If that thread does not answer within 5000 ms, the command is posted instead.
void TIProgressAlert::Close() {
  FDrawBitmap = false;
  HWND window = nullptr;
  bool own = false;
  {
    std::lock_guard lock(FLock);
    window = FMainWnd;
    own = FWindowThread == GetCurrentThreadId();
  }
  if (!window) return;
  FClosing = true;
  if (own) {
    CloseOnOwnThread(window);
    return;
  }
  // The window's thread closes it, and gives its parent back: another thread would wait
  // for that thread to take the parent's messages.
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_CLOSE, 0, SMTO_NORMAL, kCloseWaitMs, &ignored)) {
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

// Must be called before Show for the window to get its close box. The event is manual-reset, so a
// cancel stays set.
void TIProgressAlert::AllowCancel() {
  if (!FCancel) FCancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

bool TIProgressAlert::Cancelled() const { return FCancel && WaitForSingleObject(FCancel, 0) == WAIT_OBJECT_0; }

void TIProgressAlert::UserCancel() {
  if (FCancel) SetEvent(FCancel);
}

void TIProgressAlert::CloseOnOwnThread(HWND window) {
  // The parent is enabled before the window goes, so that the activation returns to it.
  GiveParentBack();
  DestroyWindow(window);
}

// The parent is taken and cleared under the lock, so only the first of CloseOnOwnThread and
// WM_DESTROY enables and activates it.
void TIProgressAlert::GiveParentBack() {
  HWND parent = nullptr;
  {
    std::lock_guard lock(FLock);
    parent = FParentWindow;
    FParentWindow = nullptr;
  }
  if (!parent) return;
  EnableWindow(parent, TRUE);
  SetActiveWindow(parent);
}

void TIProgressAlert::DrawBitmap(const DRAWITEMSTRUCT& item) {
  if (!FDrawBitmap || FBitmapPixels.empty()) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kProgressBitmapSize;
  // A positive height means bottom-up rows, which matches the resource. With BI_RGB, the zero
  // fourth byte is ignored.
  info.bmiHeader.biHeight = kProgressBitmapSize;  // the bottom row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // A failed drawing leaves the button face; nothing else depends on it.
  SetDIBitsToDevice(item.hDC, item.rcItem.left, item.rcItem.top, kProgressBitmapSize, kProgressBitmapSize, 0, 0, 0,
                    kProgressBitmapSize, FBitmapPixels.data(), &info, DIB_RGB_COLORS);
}

LRESULT CALLBACK TIProgressAlert::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent before WM_NCCREATE, and any message after the destructor clears the pointer, go
  // to DefWindowProc.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TIProgressAlert*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(window, message, wParam, lParam);
}

LRESULT TIProgressAlert::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The bitmap button is the only owner-drawn child.
    case WM_DRAWITEM:
      DrawBitmap(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_SYSCOMMAND:
      // The user cannot close it, only cancel the work: its owner closes it, through Close.
      if ((wParam & 0xFFF0) == SC_CLOSE && !FClosing) {
        UserCancel();
        return 0;
      }
      break;
    // WM_CLOSE arrives from DefWindowProc's handling of SC_CLOSE once FClosing is set.
    case WM_CLOSE:
      if (FClosing) {
        CloseOnOwnThread(window);
      } else {
        UserCancel();
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        UserCancel();
        return 0;
      }
      break;
    case kRefreshMessage:
      Refresh();
      return 0;
    case WM_DESTROY: {
      // Also when the window's thread ends without closing it.
      GiveParentBack();
      std::lock_guard lock(FLock);
      // The handles are cleared only when they belong to this window, so an old window's
      // destruction cannot clear a newer one's.
      if (FMainWnd == window) {
        FMainWnd = nullptr;
        FBmpWnd = nullptr;
        FLabel = nullptr;
        FBar = nullptr;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace palvetta
