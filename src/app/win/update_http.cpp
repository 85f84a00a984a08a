/*
 * Makes one synchronous WinHTTP GET and streams the body to a caller's sink, and builds a capped
 * text fetch on top of it. HttpGet splits the URL into parts, then opens the session, connection
 * and request as scoped handles that are released on every return. It applies the timeouts, sends,
 * and reads the status and Content-Length before it hands each body piece to the sink. The result
 * tells apart a full read (Completed), a sink that stopped (Error "stopped"), and a failed step
 * whose Error names it together with the last Win32 error.
 */
#include "app/win/update_http.h"

#include <windows.h>
#include <winhttp.h>

#include "app/update_rules.h"
#include "base/win/internet_handles.h"
#include "base/win/wide.h"
#include "system/win/http_request.h"

namespace palvetta {
namespace {

// Must run straight after the failing call, as it reads GetLastError here.
THttpResult Failed(std::string_view step) {
  THttpResult result;
  result.Error = std::string(step) + " failed (error " + std::to_string(GetLastError()) + ")";
  return result;
}

// Gives -1 when the header is missing, does not begin with a number or is negative, so the sink
// sees -1 for an unknown length.
int64_t ContentLength(HINTERNET request) {
  std::wstring text;
  if (!HttpHeaderText(request, WINHTTP_QUERY_CONTENT_LENGTH, text)) return -1;
  wchar_t* end = nullptr;
  const long long length = wcstoll(text.c_str(), &end, 10);
  return end != text.c_str() && length >= 0 ? length : -1;
}

}  // namespace

THttpResult HttpGet(std::string_view url, const THttpTimeouts& timeouts, const THttpSink& sink) {
  std::wstring wideUrl = Widen(url);
  URL_COMPONENTS parts = {};
  parts.dwStructSize = sizeof(parts);
  // With null pointers and -1 lengths, WinHttpCrackUrl points into wideUrl instead of copying, so
  // the parts are views into wideUrl and need the lengths it returns.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(wideUrl.c_str(), static_cast<DWORD>(wideUrl.size()), 0, &parts)) {
    return Failed("Reading the address");
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
  object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  // An address without a path, such as a bare host, still asks for the root.
  if (object.empty()) object = L"/";

  const TScopedInternet session(WinHttpOpen(Widen(kUpdateUserAgent).c_str(),
                                            WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                            WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return Failed("Opening the HTTP session");
  // ConnectMs covers name resolution and connecting; ResponseMs covers sending and receiving.
  WinHttpSetTimeouts(session.Get(), timeouts.ConnectMs, timeouts.ConnectMs, timeouts.ResponseMs,
                     timeouts.ResponseMs);
  const TScopedInternet connection(WinHttpConnect(session.Get(), host.c_str(), parts.nPort, 0));
  if (!connection) return Failed("Connecting");
  // The port and scheme come from the address, so https is sent over TLS on its default or given
  // port.
  const DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
  const TScopedInternet request(WinHttpOpenRequest(connection.Get(), L"GET", object.c_str(),
                                                   nullptr, WINHTTP_NO_REFERER,
                                                   WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
  if (!request) return Failed("Opening the request");
  // Set on the request as well: not every implementation passes the session's on.
  WinHttpSetTimeouts(request.Get(), timeouts.ConnectMs, timeouts.ConnectMs, timeouts.ResponseMs,
                     timeouts.ResponseMs);
  // The wait for the response headers has its own limit, which is also set to ResponseMs.
  DWORD responseTimeout = static_cast<DWORD>(timeouts.ResponseMs);
  WinHttpSetOption(request.Get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                   sizeof(responseTimeout));
  if (!WinHttpSendRequest(request.Get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0)) {
    return Failed("Sending the request");
  }
  if (!WinHttpReceiveResponse(request.Get(), nullptr)) return Failed("Receiving the answer");

  THttpResult result;
  result.Status = HttpStatusCode(request.Get());
  // A status of zero means none could be read, and counts as a failure.
  if (result.Status == 0) return Failed("Reading the status");
  const int64_t length = ContentLength(request.Get());
  bool stopped = false;
  // The sink returning false ends the read; stopped records that the sink ended it, not the
  // connection.
  const bool read = ReadHttpBody(request.Get(), [&](std::string_view piece) {
    stopped = !sink(piece, length);
    return !stopped;
  });
  // A stop by the sink is reported as "stopped" whatever the read returned, and is not called a
  // failure.
  if (stopped) {
    result.Error = "stopped";
    return result;
  }
  if (!read) {
    // The status is kept so a caller can tell a broken body apart from an error answer.
    THttpResult failed = Failed("Reading the answer");
    failed.Status = result.Status;
    return failed;
  }
  result.Completed = true;
  return result;
}

bool HttpGetText(std::string_view url, const THttpTimeouts& timeouts, int& status,
                 std::string& body) {
  body.clear();
  // The length argument is ignored; instead the body is capped at 64 KiB.
  const THttpResult result = HttpGet(url, timeouts, [&body](std::string_view piece, int64_t) {
    // An answer this long is no version text; stop rather than fill the memory.
    if (body.size() + piece.size() > 64 * 1024) return false;
    body.append(piece);
    return true;
  });
  // Status is set even when the fetch failed, and is 0 when no status was read; the function
  // returns true only for a body read in full.
  status = result.Status;
  return result.Completed;
}

}  // namespace palvetta
