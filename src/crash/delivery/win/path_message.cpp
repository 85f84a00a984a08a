/*
 * Shows a modal message dialog that is built from an in-memory template with no controls.
 * ShowPathMessage beeps, then passes a TPathMessage by address as the dialog's creation parameter,
 * and PathMessageProc hands it to LayOut on WM_INITDIALOG. LayOut measures the text line by line
 * in the dialog's font and creates the icon, a read-only multiline edit and the OK button, using
 * pixel sizes derived from dialog units. It then sizes the window to fit and centres it on the
 * work area of the owner's monitor. The edit gets a horizontal scroll bar only when its widest
 * line cannot fit that work area.
 */
#include "crash/delivery/win/path_message.h"

#include <algorithm>
#include <string_view>

#include "system/win/system_info.h"

namespace palvetta {
namespace {

// What LayOut needs, reached through the dialog's creation parameter. Text points at the caller's
// string, which lives until DialogBoxIndirectParamW returns.
struct TPathMessage {
  const std::u16string* Text;
  TPathMessageKind Kind;
};

// A dialog without controls in the system's dialog font: they are made when it opens,
// sized to the text.
struct TEmptyDialog {
  DLGTEMPLATE Header;
  // Zero words mean no menu, the predefined dialog class and an empty title, which LayOut sets
  // later.
  WORD Menu;
  WORD Class;
  WORD Title;
  // These two fields are present because the style has DS_SETFONT. The font name follows as a
  // null-terminated string: twelve characters plus the terminator fill the 13.
  WORD PointSize;
  wchar_t Font[13];
};

constexpr int kTextId = 100;

// The width and height of the text's lines in the dialog's font.
SIZE TextSize(HWND dialog, const std::u16string& text) {
  const HDC dc = GetDC(dialog);
  // Selects the dialog's font, the same one the edit gets, so the measured widths match what the
  // edit shows. The old font is put back before the DC is released.
  const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SIZE size{0, 0};
  // Lines end at CRLF. Testing start <= size counts a trailing CRLF, or an empty text, as one more
  // empty line. For "a\r\nb": start 0 gives end 1; start 3 gives end 4 (npos); start 6 stops, so
  // there are two lines.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    SIZE line{};
    GetTextExtentPoint32W(dc, WidePtr(text) + start, static_cast<int>(end - start), &line);
    size.cx = std::max(size.cx, line.cx);
    size.cy += metrics.tmHeight;
    start = end + 2;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(dialog, dc);
  return size;
}

// Converts dialog units to pixels in the dialog's font. With left and top at 0, right and bottom
// are the width and height in pixels.
RECT DialogUnits(HWND dialog, int width, int height) {
  RECT rect{0, 0, width, height};
  MapDialogRect(dialog, &rect);
  return rect;
}

// The icon and the text side by side over the OK button, the window centred on the
// owner's screen.
void LayOut(HWND dialog, const TPathMessage& message) {
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  const RECT margin = DialogUnits(dialog, 7, 7);
  const RECT button = DialogUnits(dialog, 50, 14);
  const int iconSize = GetSystemMetrics(SM_CXICON);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  const HWND owner = GetWindow(dialog, GW_OWNER);
  GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;

  const SIZE text = TextSize(dialog, *message.Text);
  // The edit control's margins either side, and a pixel of its frame, come on top.
  const int textMargins = 2 * margin.right + 2;
  const int frame = 2 * GetSystemMetrics(SM_CXDLGFRAME) + 2 * GetSystemMetrics(SM_CXBORDER);
  // The work area's width, less the window frame, the icon and three margins (before the icon,
  // between icon and text, after the text). For example, 1920 − 8 − 32 − 3×11 leaves 1847 pixels.
  const int roomForText = (work.right - work.left) - frame - iconSize - 3 * margin.right;
  const bool scrolls = text.cx + textMargins > roomForText;
  const int textWidth = scrolls ? roomForText : text.cx + textMargins;
  // The horizontal scroll bar sits below the last line, so its height is added only when the text
  // scrolls.
  const int textHeight = text.cy + (scrolls ? GetSystemMetrics(SM_CYHSCROLL) : 0);

  const HWND icon = CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, margin.right,
                                    margin.bottom, iconSize, iconSize, dialog, nullptr, nullptr, nullptr);
  SendMessageW(icon, STM_SETICON,
               reinterpret_cast<WPARAM>(LoadIconW(nullptr, message.Kind == pmError ? IDI_ERROR : IDI_WARNING)), 0);
  const int textLeft = 2 * margin.right + iconSize;
  const HWND edit = CreateWindowExW(
      0, L"EDIT", WidePtr(*message.Text),
      WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | (scrolls ? WS_HSCROLL : 0), textLeft,
      margin.bottom, textWidth, textHeight, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), nullptr,
      nullptr);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin.right, margin.right));

  // The client area is as wide as the wider of two things: the icon-and-text row, or the button
  // with a margin on each side.
  const int clientWidth = std::max<int>(textLeft + textWidth + margin.right, button.right + 2 * margin.right);
  // The button goes one margin below whichever is taller, the icon or the text.
  const int buttonTop = margin.bottom + std::max(iconSize, textHeight) + margin.bottom;
  const HWND ok = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                  (clientWidth - button.right) / 2, buttonTop, button.right, button.bottom, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
  SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  RECT window{0, 0, clientWidth, buttonTop + button.bottom + margin.bottom};
  // Turns the client size into a window size for the dialog's own styles.
  AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // Centred on the work area. Clamping at zero keeps the top-left corner on the work area when the
  // window is larger than it.
  SetWindowPos(dialog, nullptr, work.left + std::max(0L, (work.right - work.left - width) / 2),
               work.top + std::max(0L, (work.bottom - work.top - height) / 2), width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The template's title is empty, so the caption is set here.
  SetWindowTextW(dialog, message.Kind == pmError ? L"Error" : L"Warning");
  // This works together with WM_INITDIALOG returning FALSE, which keeps the system from moving the
  // focus off the OK button.
  SetFocus(ok);
}

INT_PTR CALLBACK PathMessageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      LayOut(dialog, *reinterpret_cast<const TPathMessage*>(lParam));
      SetForegroundWindow(dialog);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      // Escape and the close box send IDCANCEL. Either command ends the dialog, and
      // ShowPathMessage ignores the result.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowPathMessage(HWND owner, const std::u16string& text, TPathMessageKind kind) {
  // DLGTEMPLATE must be DWORD-aligned. It has zero items, and the position and size stay zero
  // until LayOut. WS_EX_TOPMOST keeps the dialog above other windows.
  alignas(4) const TEmptyDialog dialog{
      {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, WS_EX_TOPMOST, 0, 0, 0, 0, 0},
      0, 0, 0, 8, L"MS Shell Dlg"};
  const TPathMessage message{&text, kind};
  MessageBeep(kind == pmError ? MB_ICONERROR : MB_ICONWARNING);
  // Blocks until EndDialog. Text and message stay on this frame for the whole call.
  DialogBoxIndirectParamW(nullptr, &dialog.Header, owner, &PathMessageProc, reinterpret_cast<LPARAM>(&message));
}

}  // namespace palvetta
