/*
 * Checks WinHTTP's default proxy setting and returns a message for any setting other than a named
 * proxy on 127.0.0.1.
 */
#include "support/offline_prefix.h"

#include <windows.h>
#include <winhttp.h>

#include "base/win/wide.h"

namespace palvetta {

std::string OfflinePrefixProblem() {
  WINHTTP_PROXY_INFO info{};
  if (!WinHttpGetDefaultProxyConfiguration(&info)) return "WinHTTP has no default proxy configuration";
  const std::wstring proxy = info.lpszProxy ? info.lpszProxy : L"";
  // The caller must free the returned strings with GlobalFree, so they are released once the proxy
  // text has been copied.
  if (info.lpszProxy) GlobalFree(info.lpszProxy);
  if (info.lpszProxyBypass) GlobalFree(info.lpszProxyBypass);
  if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && proxy.rfind(L"127.0.0.1:", 0) == 0) return {};
  return "WinHTTP's default proxy is not on 127.0.0.1 but \"" + Narrow(proxy) +
         "\": the program's update check would leave the machine";
}

}  // namespace palvetta
