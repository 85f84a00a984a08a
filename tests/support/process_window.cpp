#include "support/process_window.h"

#include <cwchar>

namespace palvetta {
namespace {

struct TSearch {
  DWORD ProcessId;
  const wchar_t* ClassName;  // nullptr: the first window no other window owns
  HWND Found;
};

bool Matches(HWND window, const TSearch& search) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.ProcessId || !IsWindowVisible(window)) return false;
  if (!search.ClassName) return !GetWindow(window, GW_OWNER);
  wchar_t className[256] = {};
  GetClassNameW(window, className, 256);
  return std::wcscmp(className, search.ClassName) == 0;
}

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TSearch*>(data);
  if (!Matches(window, *search)) return TRUE;
  search->Found = window;
  return FALSE;
}

HWND Find(DWORD processId, const wchar_t* className) {
  TSearch search = {processId, className, nullptr};
  EnumWindows(&FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

}  // namespace

HWND FirstVisibleWindow(DWORD processId) { return Find(processId, nullptr); }

HWND VisibleWindowOfClass(DWORD processId, const wchar_t* className) { return Find(processId, className); }

bool WindowAnswers(HWND window) {
  DWORD_PTR ignored = 0;
  // Not SMTO_ABORTIFHUNG: on a loaded machine a thread busy for 5 s counts as hung there.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored) != 0;
}

}  // namespace palvetta
