#include "support/message_box_watch.h"

namespace palvetta {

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

BOOL CALLBACK TMessageBoxWatch::HasText(HWND child, LPARAM param) {
  auto& self = *reinterpret_cast<TMessageBoxWatch*>(param);
  wchar_t text[2048] = {};
  GetWindowTextW(child, text, 2048);
  const std::wstring_view seen(text);
  if (self.FWholeText ? seen == self.FText : seen.find(self.FText) != std::wstring_view::npos) {
    self.FSeenText = text;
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
