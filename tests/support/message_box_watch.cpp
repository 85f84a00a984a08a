/*
 * A thread started in the constructor polls this process's visible top-level windows every 50 ms
 * until a child's text matches or the wait runs out. On a match it stores that text and whether
 * each line fits the child, then posts OK to the window. The accessors join that thread before
 * they read its results.
 */
#include "support/message_box_watch.h"

namespace palvetta {
namespace {

// The width the control gives a line: an edit control's formatting rectangle, any
// other control's client area.
LONG LineRoom(HWND control) {
  wchar_t className[16] = {};
  GetClassNameW(control, className, 16);
  RECT room{};
  // An edit control draws its text inside a formatting rectangle that can be narrower than its
  // client area, so EM_GETRECT gives the width its lines really get.
  if (lstrcmpiW(className, L"Edit") == 0) {
    SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
  } else {
    GetClientRect(control, &room);
  }
  return room.right - room.left;
}

bool LinesFit(HWND control, const std::wstring& text) {
  const LONG room = LineRoom(control);
  const HDC dc = GetDC(control);
  // The text is measured in the control's own font, and the old font is put back before the DC is
  // released.
  const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  bool fit = true;
  // The condition start <= size also measures a final empty line. For "ab\r\n", "ab" is measured
  // and then "", after which start becomes 6 and the loop ends.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    SIZE line{};
    GetTextExtentPoint32W(dc, text.c_str() + start, static_cast<int>(end - start), &line);
    if (line.cx > room) fit = false;
    start = end + 2;
  }
  SelectObject(dc, oldFont);
  ReleaseDC(control, dc);
  return fit;
}

}  // namespace

TMessageBoxWatch::TMessageBoxWatch(std::wstring text, DWORD waitMs, bool wholeText)
    : FText(std::move(text)), FWaitMs(waitMs), FWholeText(wholeText) {
  FThread = std::thread([this] { Run(); });
}

TMessageBoxWatch::~TMessageBoxWatch() {
  if (FThread.joinable()) FThread.join();
}

bool TMessageBoxWatch::Seen() {
  if (FThread.joinable()) FThread.join();
  return FSeen;
}

const std::wstring& TMessageBoxWatch::SeenText() {
  Seen();
  return FSeenText;
}

bool TMessageBoxWatch::SeenLinesWhole() {
  Seen();
  return FSeenLinesWhole;
}

BOOL CALLBACK TMessageBoxWatch::HasText(HWND child, LPARAM param) {
  auto& self = *reinterpret_cast<TMessageBoxWatch*>(param);
  wchar_t text[2048] = {};
  GetWindowTextW(child, text, 2048);
  const std::wstring_view seen(text);
  if (self.FWholeText ? seen == self.FText : seen.find(self.FText) != std::wstring_view::npos) {
    self.FSeenText = text;
    self.FSeenLinesWhole = LinesFit(child, self.FSeenText);
    self.FSeen = true;
  }
  return !self.FSeen;
}

BOOL CALLBACK TMessageBoxWatch::Match(HWND window, LPARAM param) {
  auto& self = *reinterpret_cast<TMessageBoxWatch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
  EnumChildWindows(window, &HasText, param);
  if (!self.FSeen) return TRUE;
  // Posting returns at once, and the thread that owns the box handles the click.
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return FALSE;
}

void TMessageBoxWatch::Run() {
  for (DWORD waited = 0; waited < FWaitMs && !FSeen; waited += 50) {
    Sleep(50);
    EnumWindows(&Match, reinterpret_cast<LPARAM>(this));
  }
}

}  // namespace palvetta
