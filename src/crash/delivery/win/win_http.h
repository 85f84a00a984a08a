#pragma once
// The crash reporter's HTTP client over WinHTTP: one object serves one upload (to a web
// script or a bug tracker) through one session and connection; each request replaces the
// previous one. It answers a server's authentication challenge once with the configured
// HTTP account, never follows a redirect (a redirect counts as an answer; its address is
// kept when well-formed, for the caller that may show it in the user's browser), checks
// certificates and speaks TLS 1.2 or newer. Every step of a request has a time-out, and
// the whole request, from its connect to its last byte, an end (request_deadline.h), so
// a server that never answers or answers a byte at a time fails the upload instead of
// holding the send (and the program's end) for good; the send's cancel ends it too.

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/win/internet_handles.h"
#include "crash/delivery/win/request_deadline.h"
#include "crash/delivery/win/watched_request.h"
#include "crash/progress/win/progress_alert.h"

namespace palvetta {

class ISWFields;
class ISWSettings;
struct TOpenedAttachments;

// Whether a failed first request may look for a proxy: the user's proxy settings, then
// automatic discovery (WPAD, which asks the name servers). On by default; tests turn it
// off so that nothing leaves the machine.
void SetHttpProxyDiscovery(bool on) noexcept;

// How long resolving, connecting, sending a piece and waiting for the answer may each
// take, in milliseconds; tests shorten it.
inline constexpr int kHttpTimeoutMs = 15000;
void SetHttpTimeout(int milliseconds) noexcept;

struct TWinHttpOptions {
  std::u16string Server;  // [scheme://]host[:port][/path]
  bool Ssl = false;
  uint32_t Port = 0;  // used when the server names none; 0: the scheme's default
  std::u16string HttpUser, HttpPassword;
  std::u16string TrackerUser, TrackerPassword;
};

class TWinHttp {
 public:
  // Without progress a window of its own (never shown) takes the positions.
  TWinHttp(const TWinHttpOptions& options, ISWSettings& settings, std::shared_ptr<IProgressAlert> progress);
  ~TWinHttp();
  TWinHttp(const TWinHttp&) = delete;
  TWinHttp& operator=(const TWinHttp&) = delete;

  // The steps of a request; each false on failure, with the last error set. A request's
  // end starts with OpenRequest.
  bool Connect();
  bool OpenRequest(std::u16string_view url, const wchar_t* verb);
  bool AddHeader(std::string_view header);
  // Sends the head of the request, announcing sendData plus moreBytes sent after it.
  bool SendRequest(std::string_view sendData, uint64_t moreBytes);
  bool SendData(std::string_view data);
  // The file from its start, raw in pieces of 2048 bytes or as Base64 of 1536-byte
  // pieces; the progress moves with it.
  bool SendFile(HANDLE file, uint64_t size, bool base64);
  // True for 200 and a redirect (its address kept when well-formed); the whole body goes
  // into reply. A 401 is answered once (RetrySend tells that the request should go
  // again), and so is a request WinHTTP asks to resend.
  bool ReceiveResponse(std::string& reply);

  // A GET, sent again while an answer asks for it.
  bool Get(std::u16string_view url, std::string& reply);
  // The multipart/form-data POST: the fields (their order), then the opened files under
  // their send-as and field names, sent again while an answer asks for it. cleanEmail
  // makes "MailFrom" and "MailAddr" bare addresses; plainUtf8 sends fields that need
  // UTF-8 raw and without transfer encoding lines.
  bool InternalPost(std::u16string_view url, std::u16string_view mailFrom, const TOpenedAttachments& files,
                    const std::vector<std::u16string>& sendAs, const std::vector<std::u16string>& fileFields,
                    ISWFields& fields, std::string& reply, bool cleanEmail, bool plainUtf8);
  // The upload to the web script: the files opened, then the form POSTed to the server's
  // path; true when the script answers 200 or a redirect.
  bool Post(std::u16string_view mailFrom, ISWFields& fields, const std::vector<std::u16string>& files,
            const std::vector<std::u16string>& sendAs, const std::vector<std::u16string>& fileFields);

  // The server's path ("/..." or empty).
  const std::u16string& Path() const { return FPath; }
  const TWinHttpOptions& Options() const { return FOptions; }
  ISWSettings& Settings() { return FSettings; }
  IProgressAlert& Progress() { return *FProgress; }
  void SetProgress(int position) { FProgress->SetPosition(position); }
  bool RetrySend() const { return FRetrySend; }
  uint32_t LastErrorNo() const { return FLastErrorNo; }
  const std::u16string& LastErrorText() const { return FLastErrorText; }
  void SetLastErrorText(std::u16string_view text);
  // The address of the last redirect answered; empty when none or not a well-formed web
  // address.
  const std::u16string& RedirectLocation() const { return FRedirectLocation; }
  int LastStatus() const { return FLastStatus; }

 private:
  void SetLastErrorNo();
  bool SetSecureProtocols();
  bool FindProxy();
  bool ApplyServerCredentials(HINTERNET request);
  // Runs call with the current request; false, with the last error set, once the
  // request's end closed it.
  bool WithRequest(const std::function<bool(HINTERNET request)>& call);
  bool ReceiveWith(HINTERNET request, std::string& reply);
  void EndRequest();

  TWinHttpOptions FOptions;
  ISWSettings& FSettings;
  std::shared_ptr<IProgressAlert> FProgress;
  std::u16string FHost;
  std::u16string FPath;
  uint16_t FPort = 0;
  bool FAddressValid = true;
  TScopedInternet FSession;
  TScopedInternet FConnect;
  TWatchedRequest FRequest;
  std::unique_ptr<TRequestDeadline> FDeadline;
  uint32_t FLastErrorNo = 0;
  std::u16string FLastErrorText;
  bool FProxyDone = false;
  std::wstring FProxy, FProxyBypass;
  bool FRetrySend = false;
  bool FServerAuthDone = false;
  DWORD FServerAuthScheme = 0;
  std::u16string FRedirectLocation;
  int FLastStatus = 0;
};

}  // namespace palvetta
