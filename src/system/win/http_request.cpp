/*
 * Reads the answer of a WinHTTP request: its numeric status code, one header as text, and the
 * body, passed piece by piece to a caller's sink. The three functions share no state; each queries
 * the given request handle on its own.
 */
#include "system/win/http_request.h"

#include <algorithm>
#include <vector>

namespace palvetta {

int HttpStatusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return 0;
  }
  return static_cast<int>(status);
}

bool HttpHeaderText(HINTERNET request, DWORD query, std::wstring& text) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                      WINHTTP_NO_HEADER_INDEX);
  // The query without a buffer only reports the needed size in bytes; any other error, or a zero
  // size, means the header is absent.
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return false;
  // One wchar_t more than the bytes need leaves room for the closing null the second query writes.
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1);
  if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, buffer.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return false;
  }
  // After a successful query, size counts the text's bytes without the null.
  text.assign(buffer.data(), size / sizeof(wchar_t));
  return true;
}

bool ReadHttpBody(HINTERNET request, const std::function<bool(std::string_view piece)>& sink) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    // What has arrived, so that slow pieces are passed on as they come.
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request, &available)) return false;
    // At least 1, so the read waits for data even when none has arrived yet; at most the buffer:
    // 200000 available reads 65536.
    const DWORD wanted = std::clamp<DWORD>(available, 1, static_cast<DWORD>(buffer.size()));
    DWORD read = 0;
    if (!WinHttpReadData(request, buffer.data(), wanted, &read)) return false;
    // A read of zero bytes marks the end of the body.
    if (read == 0) return true;
    if (!sink(std::string_view(buffer.data(), read))) return false;
  }
}

}  // namespace palvetta
