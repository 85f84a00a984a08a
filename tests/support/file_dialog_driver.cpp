/*
 * A thread started in the constructor polls every 50 ms for a visible top-level window of this
 * process with the given title. It records the name that window's file-name box offers and its
 * owner, then types the given name and posts OK, or posts Cancel when that name is empty. The
 * destructor joins the thread, which returns after about ten seconds when no dialog appears.
 */
#include "support/file_dialog_driver.h"

#include <dlgs.h>

namespace palvetta {
namespace {

struct TSearch {
  const std::wstring* Title;
  HWND Found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<TSearch*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) && *search.Title == title) {
    search.Found = window;
    return FALSE;
  }
  return TRUE;
}

// The explorer-style dialog keeps the name in a combo box, the older one in an edit.
HWND FileNameBox(HWND dialog) {
  if (const HWND combo = GetDlgItem(dialog, cmb13)) return combo;
  return GetDlgItem(dialog, edt1);
}

}  // namespace

// FThread is declared last, so the title and file name are set before Run starts on the new
// thread.
TFileDialogDriver::TFileDialogDriver(std::wstring title, std::wstring fileName)
    : FTitle(std::move(title)), FFileName(std::move(fileName)), FThread([this] { Run(); }) {}

TFileDialogDriver::~TFileDialogDriver() { FThread.join(); }

void TFileDialogDriver::Run() {
  TSearch search{&FTitle, nullptr};
  for (int waited = 0; waited < 10000 && !search.Found; waited += 50) {
    Sleep(50);
    EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&search));
  }
  if (!search.Found) return;
  const HWND dialog = search.Found;
  Sleep(300);  // filled and ready for input
  FOwner = GetWindow(dialog, GW_OWNER);
  const HWND nameBox = FileNameBox(dialog);
  wchar_t offered[MAX_PATH] = {};
  if (nameBox) GetWindowTextW(nameBox, offered, MAX_PATH);
  FOffered = offered;
  FSeen = true;
  if (FFileName.empty()) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    return;
  }
  // The name is sent rather than posted, so it is in the box before the posted OK click is
  // handled.
  SendMessageW(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FFileName.c_str()));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

}  // namespace palvetta
