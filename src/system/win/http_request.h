#pragma once
// Reading the answer of a WinHTTP request: what the update check and the crash reporter's
// uploads share.

#include <windows.h>
#include <winhttp.h>

#include <functional>
#include <string>
#include <string_view>

namespace palvetta {

// The answer's status code; 0 when it cannot be read.
int HttpStatusCode(HINTERNET request);

// A header of the answer (a WINHTTP_QUERY_* value) as text; false when it has none.
bool HttpHeaderText(HINTERNET request, DWORD query, std::wstring& text);

// Each piece of the body as it arrives; sink answers false to stop. False when reading
// failed (GetLastError tells why) or sink stopped.
bool ReadHttpBody(HINTERNET request, const std::function<bool(std::string_view piece)>& sink);

}  // namespace palvetta
