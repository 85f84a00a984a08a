#include "crash/dialog/win/exception_box.h"

#include <windows.h>

#include <string>

#include "base/win/window_handles.h"
#include "crash/dialog/simple_box_layout.h"
#include "crash/process/win/folders.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

constexpr wchar_t kBoxClass[] = L"StackwardWndClass";
constexpr UINT kBoxClassStyle = CS_CLASSDC | CS_PARENTDC;
constexpr DWORD kBoxStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kBoxExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

// The box's font: Tahoma 11 pixels high at 96 dots per inch, else MS Sans Serif.
TScopedFont CreateBoxFont(int dpi) {
  TScopedFont font(CreateFontW(-MulDiv(11, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
  if (!font) {
    font.Reset(CreateFontW(-MulDiv(12, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif"));
  }
  return font;
}

// The caption as shown: "&" marks the access key and "&&" shows one "&".
std::u16string ShownCaption(std::u16string_view caption) {
  std::u16string shown;
  for (size_t at = 0; at < caption.size(); ++at) {
    if (caption[at] == u'&' && at + 1 < caption.size()) ++at;
    shown += caption[at];
  }
  return shown;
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
  windowClass.lpszClassName = kBoxClass;
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

class TSimpleBox {
 public:
  TSimpleBox(std::u16string_view text, bool canContinue) : FText(text), FCanContinue(canContinue) {}
  TSimpleBox(const TSimpleBox&) = delete;
  TSimpleBox& operator=(const TSimpleBox&) = delete;
  ~TSimpleBox() {
    if (IsWindow(FWindow)) DestroyWindow(FWindow);
  }

  bool Create(std::u16string_view title, std::u16string_view okCaption);
  void Show(bool beep);
  TBoxDecision RunLoop();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // OK and every way of closing the box decide alike.
  void Decide() {
    FDecision = FCanContinue ? bdContinue : bdClose;
    DestroyWindow(FWindow);
  }
  TSimpleBoxLayout Measure(std::u16string_view okCaption, int dpi);

  std::u16string FText;
  bool FCanContinue;
  TBoxDecision FDecision = bdClose;
  HWND FWindow = nullptr;
  HWND FOk = nullptr;
  TScopedFont FFont;
};

TSimpleBoxLayout TSimpleBox::Measure(std::u16string_view okCaption, int dpi) {
  TSimpleBoxMeasures measures;
  measures.Dpi = dpi;
  measures.ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  measures.ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  measures.CaptionHeight = GetSystemMetrics(SM_CYCAPTION);
  TScopedDC dc(CreateCompatibleDC(nullptr));
  if (dc) {
    const HGDIOBJ oldFont = SelectObject(dc.Get(), FFont.Get());
    const std::u16string caption = ShownCaption(okCaption);
    SIZE size{};
    if (GetTextExtentPoint32W(dc.Get(), WidePtr(caption), static_cast<int>(caption.size()), &size)) {
      measures.OkCaptionWidth = size.cx;
    }
    RECT text{0, 0, SimpleBoxWrapWidth(measures), 0};
    DrawTextW(dc.Get(), WidePtr(FText), static_cast<int>(FText.size()), &text, kTextFormat | DT_CALCRECT);
    measures.TextWidth = text.right - text.left;
    measures.TextHeight = text.bottom - text.top;
    SelectObject(dc.Get(), oldFont);
  }
  return LayoutSimpleBox(measures);
}

bool TSimpleBox::Create(std::u16string_view title, std::u16string_view okCaption) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterBoxClass(instance)) return false;
  const std::u16string titleText(title);
  FWindow = CreateWindowExW(kBoxExStyle, kBoxClass, WidePtr(titleText), kBoxStyle, 0, 0, 100, 100, nullptr, nullptr,
                            instance, nullptr);
  if (!FWindow) return false;
  SetWindowLongPtrW(FWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(FWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  if (const HMENU menu = GetSystemMenu(FWindow, FALSE)) {
    for (const UINT command : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_SIZE}) DeleteMenu(menu, command, MF_BYCOMMAND);
  }

  int dpi = 96;
  if (const HDC screen = GetDC(nullptr)) {
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  FFont = CreateBoxFont(dpi);
  const TSimpleBoxLayout layout = Measure(okCaption, dpi);

  const TBoxRect& textRect = layout.Text;
  const HWND text = CreateWindowExW(0, L"Static", WidePtr(FText), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL,
                                    textRect.Left, textRect.Top, textRect.Width, textRect.Height, FWindow, nullptr,
                                    instance, nullptr);
  const std::u16string caption(okCaption);
  const TBoxRect& okRect = layout.Ok;
  FOk = CreateWindowExW(0, L"Button", WidePtr(caption), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                        okRect.Left, okRect.Top, okRect.Width, okRect.Height, FWindow,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), instance, nullptr);
  for (const HWND control : {text, FOk}) {
    if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Get()), FALSE);
  }

  // Centred on the primary screen, the frame around the computed client area.
  RECT frame{0, 0, layout.ClientWidth, layout.ClientHeight};
  AdjustWindowRectEx(&frame, kBoxStyle, FALSE, kBoxExStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(FWindow, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void TSimpleBox::Show(bool beep) {
  if (beep) MessageBeep(MB_ICONHAND);
  ShowWindow(FWindow, SW_SHOW);
  if (IsIconic(FWindow)) ShowWindow(FWindow, SW_RESTORE);
  BringWindowToTop(FWindow);
  SetForegroundWindow(FWindow);
  if (FOk) SetFocus(FOk);
}

TBoxDecision TSimpleBox::RunLoop() {
  MSG message{};
  while (IsWindow(FWindow)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The thread's own loop is to see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
      PostMessageW(FWindow, WM_CLOSE, 0, 0);
      continue;
    }
    if (message.message == WM_KEYDOWN && message.wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
      PutTextOnClipboard(FText);
      continue;
    }
    if (IsDialogMessageW(FWindow, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (IsWindow(FWindow)) Decide();
  return FDecision;
}

LRESULT CALLBACK TSimpleBox::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* box = reinterpret_cast<TSimpleBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!box) return DefWindowProcW(window, message, wParam, lParam);
  try {
    return box->Handle(message, wParam, lParam);
  } catch (...) {
    // The box runs while an exception is being handled: a fault of its own ends the
    // message, not the report.
    return 0;
  }
}

LRESULT TSimpleBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) break;
      [[fallthrough]];
    case WM_CLOSE:
      Decide();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) Decide();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(FWindow, message, wParam, lParam);
}

}  // namespace

TBoxDecision RunSimpleBox(std::u16string_view text, std::u16string_view title, bool canContinue, bool beep,
                          std::u16string_view okCaption) {
  TSimpleBox box(text, canContinue);
  if (!box.Create(title, okCaption)) return canContinue ? bdContinue : bdClose;
  box.Show(beep);
  return box.RunLoop();
}

}  // namespace palvetta
