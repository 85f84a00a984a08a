/*
 * Helpers for the tracker uploads on a TWinHttp: opening the files with its progress and settings,
 * and an XML POST. The POST's body is a head, an optional file sent as Base64, and a tail, and it
 * is sent up to three times while the server or WinHTTP asks for a resend.
 */
#include "crash/delivery/win/tracker_call.h"

#include "codec/base64.h"
#include "crash/delivery/bugzilla_texts.h"
#include "crash/delivery/win/win_http.h"

namespace palvetta {
namespace {

constexpr int kMostAttempts = 3;

}  // namespace

bool OpenTrackerFiles(TWinHttp& http, const std::vector<std::u16string>& files, TOpenedAttachments& opened) {
  if (OpenAttachmentFiles(&http.Progress(), http.Settings(), files, false, false, opened)) return true;
  http.SetLastErrorText(u"The attachments cannot be read.");
  return false;
}

bool PostXmlCall(TWinHttp& http, std::u16string_view url, const std::string& head, const TCallFile* file,
                 const std::string& tail, std::string& reply) {
  // The request and its header are set once; each attempt below only sends the body again.
  if (!http.OpenRequest(url, L"POST") || !http.AddHeader("Content-Type: text/xml")) return false;
  IProgressAlert& progress = http.Progress();
  const int area = progress.GetCurrentArea();
  const int position = progress.GetPosition();
  // The body's length must be declared before sending: the Base64 length of the file plus the
  // tail. SendRequest adds the head's size itself.
  const uint64_t fileBytes = file ? Base64Length(file->Size) : 0;
  for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
    // Each attempt puts the progress back where the first one began, so a resend does not push it
    // past its area.
    progress.SetCurrentArea(area);
    progress.SetPosition(position);
    const bool sent = http.SendRequest(head, fileBytes + tail.size()) &&
                      (!file || http.SendFile(file->Handle, file->Size, true)) && http.SendData(tail);
    if (sent && http.ReceiveResponse(reply)) return true;
    if (!http.RetrySend()) break;
  }
  return false;
}

}  // namespace palvetta
