/*
 * Opens an address that IsWebAddress accepts, either through the opener installed by
 * SetBrowserOpener or, when none is installed, through the shell's "open" verb. A mutex guards the
 * installed opener.
 */
#include "crash/delivery/win/redirect_browser.h"

#include <windows.h>
#include <shellapi.h>

#include <mutex>

#include "crash/delivery/http_address.h"

namespace palvetta {
namespace {

std::mutex gBrowserOpenerLock;

TBrowserOpener& InstalledBrowserOpener() {
  static TBrowserOpener opener;
  return opener;
}

void OpenWithShell(const std::u16string& address) {
  // Widens each UTF-16 unit into wchar_t, which is also 16 bits on Windows.
  const std::wstring wide(address.begin(), address.end());
  ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void OpenRedirectInBrowser(const std::u16string& address) {
  if (!IsWebAddress(address)) return;
  TBrowserOpener opener;
  {
    std::lock_guard lock(gBrowserOpenerLock);
    // Copied under the lock and called outside it, so an opener that calls SetBrowserOpener cannot
    // deadlock.
    opener = InstalledBrowserOpener();
  }
  if (opener) {
    opener(address);
  } else {
    OpenWithShell(address);
  }
}

void SetBrowserOpener(TBrowserOpener opener) {
  std::lock_guard lock(gBrowserOpenerLock);
  InstalledBrowserOpener() = std::move(opener);
}

}  // namespace palvetta
