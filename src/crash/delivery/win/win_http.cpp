/*
 * Wraps WinHTTP for the report uploads. A TWinHttp keeps one session and one connection to a
 * server and holds one request at a time, and a TRequestDeadline watches each request and can
 * interrupt it through TWatchedRequest. Callers go through OpenRequest, AddHeader, SendRequest,
 * then SendData or SendFile up to the declared length, and finally ReceiveResponse. A proxy is
 * searched for only after a first send fails, and a 401 or a resend demand from WinHTTP sets
 * FRetrySend for the caller's retry loop. Errors land in FLastErrorNo and FLastErrorText, and once
 * the deadline is over its text replaces the system's.
 */
#include "crash/delivery/win/win_http.h"

#include <atomic>

#include "base/utf.h"
#include "base/win/error_code_text.h"
#include "base/win/wide.h"
#include "codec/base64.h"
#include "crash/delivery/http_address.h"
#include "crash/delivery/mail_address.h"
#include "crash/delivery/mime_parts.h"
#include "crash/delivery/upload_form.h"
#include "crash/delivery/win/attachment_files.h"
#include "crash/lists/sw_fields.h"
#include "crash/settings/sw_settings.h"
#include "system/win/http_request.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

// Process-wide settings that SetHttpProxyDiscovery and SetHttpTimeout may change from any thread.
// They are read when a session or a request is set up and when a proxy is searched for.
std::atomic<bool> gProxyDiscovery{true};
std::atomic<int> gTimeoutMs{kHttpTimeoutMs};

constexpr wchar_t kUserAgent[] = L"Stackward/5.1";
// The read size for raw file data; each piece goes out with one WinHttpWriteData loop.
constexpr DWORD kRawPiece = 2048;
// A multiple of 3, so each full piece encodes to exactly 2048 Base64 characters with no padding,
// and the pieces join into one valid Base64 stream. Only the last piece may carry padding.
constexpr DWORD kBase64Piece = 1536;
// A request goes again after an authentication challenge or when WinHTTP asks for it;
// never without end.
constexpr int kMostAttempts = 3;
// No answer of a script or tracker comes near this; a server sending more is not one to
// fill a crashing process's memory.
constexpr size_t kMostReplyBytes = 16 * 1024 * 1024;

// WinHTTP from the system folder, never a planted copy beside the program: loaded so
// before the first call, so that the linked imports bind to it. False when the system
// has none (no WinHTTP function may be called then).
bool SystemWinHttpLoaded() {
  // Loaded once and never freed, so the module stays loaded for the rest of the process.
  static const HMODULE library = LoadLibraryExW(L"winhttp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return library != nullptr;
}

// The best scheme the server offers: Negotiate, NTLM, Passport, Digest, Basic.
DWORD ChosenScheme(DWORD offered) {
  // Example: a server offering NTLM and Basic gets NTLM. An offer with none of these gives 0,
  // which leaves server authentication off.
  for (const DWORD scheme : {WINHTTP_AUTH_SCHEME_NEGOTIATE, WINHTTP_AUTH_SCHEME_NTLM, WINHTTP_AUTH_SCHEME_PASSPORT,
                             WINHTTP_AUTH_SCHEME_DIGEST, WINHTTP_AUTH_SCHEME_BASIC}) {
    if (offered & scheme) return scheme;
  }
  return 0;
}

// Each UTF-16 unit is copied as it stands; wchar_t is 16 bits on Windows, so nothing is converted.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// On the session for what comes before a request, and on each request, since not every
// WinHTTP hands the session's on; waiting for the answer has an option of its own.
void SetTimeouts(HINTERNET handle, bool request) {
  // Read once, so all the time-outs set here share one value even if SetHttpTimeout runs
  // meanwhile.
  const int timeout = gTimeoutMs;
  WinHttpSetTimeouts(handle, timeout, timeout, timeout, timeout);
  if (!request) return;
  DWORD responseTimeout = static_cast<DWORD>(timeout);
  WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout, sizeof(responseTimeout));
}

}  // namespace

void SetHttpProxyDiscovery(bool on) noexcept { gProxyDiscovery = on; }

void SetHttpTimeout(int milliseconds) noexcept { gTimeoutMs = milliseconds; }

TWinHttp::TWinHttp(const TWinHttpOptions& options, ISWSettings& settings, std::shared_ptr<IProgressAlert> progress)
    : FOptions(options), FSettings(settings), FProgress(std::move(progress)) {
  // Without a caller's progress, a private one with a single area of 1000 steps is made, so every
  // progress call below has a target.
  if (!FProgress) {
    FProgress = CreateProgressAlert(u"", nullptr, u"");
    FProgress->AddArea(1000, u"");
  }
  const THttpAddress address = SplitHttpAddress(options.Server);
  FHost = address.Host;
  FPath = address.Path;
  // A bad address or port is only recorded here; Connect reports it with its own text.
  FAddressValid = address.PortValid && !FHost.empty();
  FPort = HttpPortToUse(address, options.Port, options.Ssl);
}

TWinHttp::~TWinHttp() {
  // The request and its deadline go first, then the connection, then the session: the inner
  // handles close before the ones they were opened from.
  EndRequest();
  FConnect.Reset();
  FSession.Reset();
}

void TWinHttp::SetLastErrorNo() {
  FLastErrorNo = GetLastError();
  // Error 0 leaves the text empty.
  FLastErrorText = FLastErrorNo ? ErrorCodeText(FLastErrorNo) : std::u16string();
  // Whatever the interrupted call answered, the cause is the request's end.
  if (FDeadline && FDeadline->Over()) {
    const std::string_view text = FDeadline->OverText();
    FLastErrorText.assign(text.begin(), text.end());
  }
}

bool TWinHttp::WithRequest(const std::function<bool(HINTERNET request)>& call) {
  // When Use fails, the error is read at once; TWatchedRequest restores the call's last error
  // after its own cleanup.
  if (FRequest.Use(call)) return true;
  SetLastErrorNo();
  return false;
}

void TWinHttp::EndRequest() {
  // The watch first: it may be closing the request.
  FDeadline.reset();
  // Closes the request now that no deadline can interrupt it any more.
  FRequest.Reset(nullptr);
}

void TWinHttp::SetLastErrorText(std::u16string_view text) {
  // -1 marks an error of this code's own rather than a system code; an empty text clears the
  // error.
  FLastErrorNo = text.empty() ? 0 : static_cast<uint32_t>(-1);
  FLastErrorText = text;
}

bool TWinHttp::SetSecureProtocols() {
  // TLS 1.3 where the system has it; a system without it refuses the flag.
  DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
  if (WinHttpSetOption(FSession.Get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols))) return true;
  protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
  return WinHttpSetOption(FSession.Get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
}

bool TWinHttp::Connect() {
  // One connection serves every request of this object.
  if (FConnect) return true;
  if (!FAddressValid) {
    SetLastErrorText(u"The server address is not valid.");
    return false;
  }
  if (!SystemWinHttpLoaded()) {
    SetLastErrorNo();
    return false;
  }
  if (!FSession) {
    // No proxy at the session level: a proxy is only ever set on a request, once FindProxy has
    // found one.
    FSession.Reset(WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    // On failure the session is dropped, so the next Connect starts from scratch.
    if (!FSession || (FOptions.Ssl && !SetSecureProtocols())) {
      SetLastErrorNo();
      FSession.Reset();
      return false;
    }
    // The session's time-outs cover name resolution and connecting, which come before any request.
    SetTimeouts(FSession.Get(), false);
  }
  // FPort comes from the address or the options, settled in the constructor.
  FConnect.Reset(WinHttpConnect(FSession.Get(), Wide(FHost).c_str(), FPort, 0));
  if (!FConnect) SetLastErrorNo();
  return static_cast<bool>(FConnect);
}

bool TWinHttp::ApplyServerCredentials(HINTERNET request) {
  const std::wstring user = Wide(FOptions.HttpUser);
  const std::wstring password = Wide(FOptions.HttpPassword);
  return WinHttpSetCredentials(request, WINHTTP_AUTH_TARGET_SERVER, FServerAuthScheme, user.c_str(),
                               password.c_str(), nullptr) != FALSE;
}

bool TWinHttp::OpenRequest(std::u16string_view url, const wchar_t* verb) {
  if (!Connect()) return false;
  // Any earlier request and its deadline end before the new one opens.
  EndRequest();
  // An empty path asks for the server's root.
  const std::wstring object = Wide(url.empty() ? u"/" : url);
  const HINTERNET request = WinHttpOpenRequest(FConnect.Get(), verb, object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                               WINHTTP_DEFAULT_ACCEPT_TYPES, FOptions.Ssl ? WINHTTP_FLAG_SECURE : 0);
  if (!request) {
    SetLastErrorNo();
    return false;
  }
  SetTimeouts(request, true);
  // A redirect is an answer: the report is never carried to another address.
  DWORD feature = WINHTTP_DISABLE_REDIRECTS;
  WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &feature, sizeof(feature));
  // A proxy found for an earlier request is reused here without a new search.
  if (!FProxy.empty()) {
    WINHTTP_PROXY_INFO proxy{WINHTTP_ACCESS_TYPE_NAMED_PROXY, FProxy.data(),
                             FProxyBypass.empty() ? nullptr : FProxyBypass.data()};
    WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &proxy, sizeof(proxy));
  }
  FRequest.Reset(request);
  // The deadline starts only once the request is held, so its interrupt always finds the request
  // it is meant for.
  FDeadline = std::make_unique<TRequestDeadline>();
  FDeadline->Watch([this] { FRequest.Interrupt(); });
  if (FServerAuthScheme) {
    FRetrySend = FRequest.Use([this](HINTERNET request) { return ApplyServerCredentials(request); });
  }
  return true;
}

bool TWinHttp::AddHeader(std::string_view header) {
  const std::wstring text = Widen(header);
  return WithRequest([&text](HINTERNET request) {
    // A length of -1 lets WinHTTP measure the null-terminated text.
    return WinHttpAddRequestHeaders(request, text.c_str(), static_cast<DWORD>(-1), WINHTTP_ADDREQ_FLAG_ADD) != FALSE;
  });
}

bool TWinHttp::FindProxy() {
  // The search is made once per object, whether or not it finds a proxy.
  FProxyDone = true;
  if (!gProxyDiscovery) return false;
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
  std::wstring autoConfigUrl;
  if (WinHttpGetIEProxyConfigForCurrentUser(&config)) {
    if (config.lpszProxy) FProxy = config.lpszProxy;
    if (config.lpszProxyBypass) FProxyBypass = config.lpszProxyBypass;
    if (config.lpszAutoConfigUrl) autoConfigUrl = config.lpszAutoConfigUrl;
    // WinHTTP hands these strings to the caller, who frees them with GlobalFree.
    for (wchar_t* text : {config.lpszProxy, config.lpszProxyBypass, config.lpszAutoConfigUrl}) {
      if (text) GlobalFree(text);
    }
  }
  // Only without a fixed proxy: auto-detection by DHCP and DNS, plus the configured script address
  // when there is one.
  if (FProxy.empty()) {
    FProxyBypass.clear();
    WINHTTP_AUTOPROXY_OPTIONS options{};
    options.dwFlags = WINHTTP_AUTOPROXY_AUTO_DETECT;
    options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    if (!autoConfigUrl.empty()) {
      options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
      options.lpszAutoConfigUrl = autoConfigUrl.c_str();
    }
    options.fAutoLogonIfChallenged = TRUE;
    // The proxy script judges the upload's own address.
    const std::wstring url = (FOptions.Ssl ? L"https://" : L"http://") + Wide(FHost) + Wide(FPath);
    WINHTTP_PROXY_INFO found{};
    if (WinHttpGetProxyForUrl(FSession.Get(), url.c_str(), &options, &found)) {
      if (found.lpszProxy) FProxy = found.lpszProxy;
      if (found.lpszProxyBypass) FProxyBypass = found.lpszProxyBypass;
    }
    if (found.lpszProxy) GlobalFree(found.lpszProxy);
    if (found.lpszProxyBypass) GlobalFree(found.lpszProxyBypass);
  }
  if (FProxy.empty()) return false;
  WINHTTP_PROXY_INFO proxy{WINHTTP_ACCESS_TYPE_NAMED_PROXY, FProxy.data(),
                           FProxyBypass.empty() ? nullptr : FProxyBypass.data()};
  // The proxy goes onto the current request; later requests get it in OpenRequest.
  return FRequest.Use([&proxy](HINTERNET request) {
    return WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &proxy, sizeof(proxy)) != FALSE;
  });
}

bool TWinHttp::SendRequest(std::string_view sendData, uint64_t moreBytes) {
  FRetrySend = false;
  const uint64_t total = sendData.size() + moreBytes;
  // WinHttpSendRequest declares the total length as a DWORD, so more than 4 GiB cannot be
  // announced.
  if (total > 0xFFFFFFFFu) {
    SetLastErrorText(u"The upload is too large.");
    return false;
  }
  const auto send = [&] {
    return FRequest.Use([total](HINTERNET request) {
      return WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                                static_cast<DWORD>(total), 0) != FALSE;
    });
  };
  bool sent = send();
  // A first send that fails may need a proxy: one search, then one more send. A TLS failure is not
  // a proxy matter and is reported as it is.
  if (!sent && GetLastError() != ERROR_WINHTTP_SECURE_FAILURE && !FProxyDone && FProxy.empty()) {
    const DWORD error = GetLastError();
    sent = FindProxy() && send();
    // When no proxy was found, the first send's error is the one reported.
    if (!sent && FProxy.empty()) SetLastError(error);
  }
  if (!sent) {
    SetLastErrorNo();
    return false;
  }
  // The first part of the body goes right after the headers; the remaining moreBytes come from the
  // caller's later writes.
  return sendData.empty() || SendData(sendData);
}

bool TWinHttp::SendData(std::string_view data) {
  while (!data.empty()) {
    DWORD written = 0;
    // Each write is capped at 0x10000000 bytes (256 MiB), well inside a DWORD.
    const DWORD piece = data.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(data.size());
    const bool wrote = WithRequest([&](HINTERNET request) {
      // A write of zero bytes counts as failure, so the loop cannot spin without progress.
      return WinHttpWriteData(request, data.data(), piece, &written) && written != 0;
    });
    if (!wrote) return false;
    data.remove_prefix(written);
  }
  return true;
}

bool TWinHttp::SendFile(HANDLE file, uint64_t size, bool base64) {
  LARGE_INTEGER start{};
  // Reading from the file's start means a resent attempt sends the same bytes as the first.
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
    SetLastErrorNo();
    return false;
  }
  std::string buffer(base64 ? kBase64Piece : kRawPiece, '\0');
  for (uint64_t done = 0; done < size;) {
    // Example: a 5000-byte raw file goes as 2048, 2048 and 904 bytes.
    const DWORD wanted = static_cast<DWORD>(size - done < buffer.size() ? size - done : buffer.size());
    DWORD read = 0;
    // A short read would leave the declared length unmet, so it ends the send.
    if (!ReadFile(file, buffer.data(), wanted, &read, nullptr) || read != wanted) {
      SetLastErrorNo();
      return false;
    }
    const std::string_view piece(buffer.data(), read);
    if (!SendData(base64 ? std::string_view(Base64Encode(piece)) : piece)) return false;
    done += read;
    // Progress is in thousandths of the file; size is non-zero whenever the loop runs.
    SetProgress(static_cast<int>(done * 1000 / size));
  }
  return true;
}

bool TWinHttp::ReceiveResponse(std::string& reply) {
  reply.clear();
  FLastStatus = 0;
  bool received = false;
  if (!WithRequest([&](HINTERNET request) {
        // The lambda answers true, so a failed Use only means the request was gone; the receive's
        // own result travels in received.
        received = ReceiveWith(request, reply);
        return true;
      })) {
    // A request the deadline closed is never sent again.
    FRetrySend = false;
    return false;
  }
  return received;
}

// The answer to the request, which stays open meanwhile.
bool TWinHttp::ReceiveWith(HINTERNET request, std::string& reply) {
  if (!WinHttpReceiveResponse(request, nullptr)) {
    const DWORD error = GetLastError();
    // WinHTTP's own resend demand is followed only when no server authentication is in play.
    FRetrySend = FServerAuthScheme == 0 && error == ERROR_WINHTTP_RESEND_REQUEST;
    SetLastErrorNo();
    return false;
  }
  // An answer whose waits the request's end cut short may be cut in its head: nothing of
  // it is read.
  if (FDeadline && FDeadline->Over()) {
    // Reported as a time-out, whatever WinHTTP answered.
    SetLastError(ERROR_WINHTTP_TIMEOUT);
    SetLastErrorNo();
    return false;
  }
  FLastStatus = HttpStatusCode(request);
  bool ok = false;
  if (FLastStatus == 200) {
    ok = true;
  } else if (FLastStatus == 301 || FLastStatus == 302 || FLastStatus == 303) {
    std::wstring location;
    ok = HttpHeaderText(request, WINHTTP_QUERY_LOCATION, location);
    if (ok) {
      const std::u16string address(location.begin(), location.end());
      // Kept only when well-formed: the caller may open it in the user's browser, and an
      // address from the network is no command to run.
      FRedirectLocation = IsWebAddress(address) ? address : std::u16string();
    } else {
      SetLastErrorText(u"A redirect without an address.");
    }
  } else if (FLastStatus == 401) {
    // Authentication is tried once per object and only with a user name. After a successful
    // ApplyServerCredentials, the caller's loop resends with the chosen scheme.
    if (!FServerAuthDone && !FOptions.HttpUser.empty()) {
      FServerAuthDone = true;
      DWORD offered = 0, first = 0, target = 0;
      if (WinHttpQueryAuthSchemes(request, &offered, &first, &target)) {
        FServerAuthScheme = ChosenScheme(offered);
        FRetrySend = FServerAuthScheme != 0 && ApplyServerCredentials(request);
      }
    }
    SetLastErrorText(u"The server asks for an account (401).");
  } else {
    std::wstring statusText;
    HttpHeaderText(request, WINHTTP_QUERY_STATUS_TEXT, statusText);
    // Example: a 404 whose status text is Not Found becomes "404 Not Found".
    const std::string number = std::to_string(FLastStatus);
    std::u16string text(number.begin(), number.end());
    if (!statusText.empty()) text += u" " + std::u16string(statusText.begin(), statusText.end());
    SetLastErrorText(text);
  }
  if (!ok) return false;
  bool tooLong = false;
  if (!ReadHttpBody(request, [this, &reply, &tooLong](std::string_view piece) {
        // A server that answers a byte at a time stops here once the request is over.
        if (FDeadline && FDeadline->Over()) return false;
        // The whole body is capped at 16 MiB; going past the cap stops the read, and nothing of
        // the answer is kept.
        tooLong = reply.size() + piece.size() > kMostReplyBytes;
        if (!tooLong) reply.append(piece);
        return !tooLong;
      })) {
    if (tooLong) {
      SetLastErrorText(u"The answer is too long.");
    } else {
      SetLastErrorNo();
    }
    // A partial answer is never handed on.
    reply.clear();
    return false;
  }
  return true;
}

bool TWinHttp::Get(std::u16string_view url, std::string& reply) {
  if (!OpenRequest(url, L"GET")) return false;
  // Up to three sends on the same request; another attempt needs FRetrySend from the one before.
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    if (SendRequest({}, 0) && ReceiveResponse(reply)) return true;
    if (!FRetrySend) break;
  }
  return false;
}

bool TWinHttp::InternalPost(std::u16string_view url, std::u16string_view mailFrom, const TOpenedAttachments& files,
                            const std::vector<std::u16string>& sendAs, const std::vector<std::u16string>& fileFields,
                            ISWFields& fields, std::string& reply, bool cleanEmail, bool plainUtf8) {
  const std::string boundary = MimeBoundary();
  std::string fieldParts;
  // The field parts are built once under the fields' lock, so every resend carries the same text.
  fields.Lock();
  if (cleanEmail) {
    for (const std::u16string_view name : {u"MailFrom", u"MailAddr"}) {
      // These two fields are sent with the bare address only.
      if (fields.FindItem(name) >= 0) fields.SetContent(name, BareMailAddress(fields.GetContent(name)));
    }
  }
  for (int i = 0; i < fields.GetItemCount(); ++i) {
    const std::u16string name = fields.GetItem(i);
    fieldParts += FormFieldPart(boundary, name, fields.GetContent(name), plainUtf8);
  }
  fields.Unlock();
  // One head per file slot. A slot without a handle is skipped here and again in the send loop.
  std::vector<std::string> heads(files.Handles.size());
  uint64_t fileBytes = 0;
  for (size_t i = 0; i < files.Handles.size(); ++i) {
    if (!files.Handles[i]) continue;
    // A missing field name or send-as name falls back to empty.
    heads[i] = FormFilePartHead(boundary, i < fileFields.size() ? fileFields[i] : u"",
                                i < sendAs.size() ? sendAs[i] : u"");
    // The declared length covers the field parts (counted by SendRequest), each head and file, and
    // the closing part.
    fileBytes += heads[i].size() + files.Sizes[i];
  }
  const std::string closing = FormClosingPart(boundary);

  if (!OpenRequest(url, L"POST") || !AddHeader(FormContentTypeHeader(boundary))) return false;
  if (!mailFrom.empty() && !AddHeader("From: " + FormatMailAddress(mailFrom, false))) return false;
  // The progress state is saved so each attempt restarts from it.
  const int area = FProgress->GetCurrentArea();
  const int position = FProgress->GetPosition();
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    FProgress->SetCurrentArea(area);
    FProgress->SetPosition(position);
    bool sent = SendRequest(fieldParts, fileBytes + closing.size());
    for (size_t i = 0; sent && i < files.Handles.size(); ++i) {
      if (!files.Handles[i]) continue;
      sent = SendData(heads[i]) && SendFile(files.Handles[i].Get(), files.Sizes[i], false);
      // One progress area per file that was sent.
      FProgress->AreaDone();
    }
    if (sent && SendData(closing) && ReceiveResponse(reply)) return true;
    if (!FRetrySend) break;
  }
  return false;
}

bool TWinHttp::Post(std::u16string_view mailFrom, ISWFields& fields, const std::vector<std::u16string>& files,
                    const std::vector<std::u16string>& sendAs, const std::vector<std::u16string>& fileFields) {
  TOpenedAttachments opened;
  // Fails as a whole, with its own error text.
  if (!OpenAttachmentFiles(FProgress.get(), FSettings, files, false, false, opened)) {
    SetLastErrorText(u"The attachments cannot be read.");
    return false;
  }
  // Closes the area of opening the files before the send's areas begin.
  FProgress->AreaDone();
  std::string reply;
  // Posted to the path from the server address, with mail addresses cleaned and fields as plain
  // UTF-8.
  return InternalPost(FPath, mailFrom, opened, sendAs, fileFields, fields, reply, true, true);
}

}  // namespace palvetta
