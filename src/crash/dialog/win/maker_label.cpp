/*
 * Keeps one site address and one opener function behind a mutex. SetMakerSite stores both, using
 * the shell's "open" verb when no opener is given, and OpenMakerSite hands a copy of the address
 * to the opener.
 */
#include "crash/dialog/win/maker_label.h"

#include <windows.h>
#include <shellapi.h>

#include <mutex>

#include "system/win/system_info.h"

namespace palvetta {
namespace {

std::mutex gSiteLock;
std::u16string gSite;
TSiteOpener gOpener = nullptr;

void OpenInBrowser(const std::u16string& address) {
  ShellExecuteW(nullptr, L"open", WidePtr(address), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void SetMakerSite(std::u16string_view address, TSiteOpener opener) {
  std::lock_guard lock(gSiteLock);
  gSite = address;
  gOpener = opener ? opener : &OpenInBrowser;
}

void OpenMakerSite() {
  // Copies are taken under the lock and the opener runs outside it, so an opener that itself calls
  // SetMakerSite cannot deadlock; an empty address opens nothing.
  std::u16string site;
  TSiteOpener opener = nullptr;
  {
    std::lock_guard lock(gSiteLock);
    site = gSite;
    opener = gOpener;
  }
  if (!site.empty() && opener) opener(site);
}

}  // namespace palvetta
