/*
 * Builds the HTTP connection from the upload settings and fills an issue from the settings and
 * from values read out of the report text. Both go to the tracker upload the settings choose or,
 * when none is chosen, to a plain form POST. The trackers are checked in a fixed order, so when
 * several are switched on only the first one takes the report. A successful upload may then open
 * the server's redirect in the browser.
 */
#include "crash/delivery/win/http_upload.h"

#include "crash/delivery/report_text.h"
#include "crash/delivery/win/attachment_files.h"
#include "crash/delivery/win/bug_tracker_upload.h"
#include "crash/delivery/win/redirect_browser.h"
#include "crash/delivery/win/win_http.h"
#include "crash/settings/sw_settings.h"

namespace palvetta {
namespace {

// Each byte becomes the code unit of the same value, so 8-bit text maps as Latin-1: the byte 0xE9
// becomes U+00E9, and a UTF-8 sequence stays as separate code units.
std::u16string Widened(const std::string& text) {
  std::u16string out;
  for (const char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
  return out;
}

}  // namespace

bool UploadReport(TISWSettings& settings, const std::u16string& report, const std::u16string& sender,
                  ISWFields& fields, const TPreparedAttachments& prepared, bool openRedirect) {
  const bool script = settings.GetUploadToCustomScript();
  TWinHttpOptions options;
  options.Server = Widened(settings.GetHttpServer());
  // A tracker's calls are appended to its address.
  if (!script && !options.Server.empty() && options.Server.back() == u'/') options.Server.pop_back();
  options.Ssl = settings.GetHttpSsl();
  options.Port = settings.GetHttpPort();
  options.HttpUser = settings.GetHttpAccount();
  options.HttpPassword = settings.GetHttpPassword();
  options.TrackerUser = settings.GetBugTrackerAccount();
  options.TrackerPassword = settings.GetBugTrackerPassword();
  // Upload progress is reported through the prepared attachments' progress object.
  TWinHttp http(options, settings, prepared.Progress);

  TTrackerIssue issue;
  issue.Title = settings.GetBugTrackerTitle();
  issue.Description = settings.GetBugTrackerDescription();
  issue.Project = settings.GetBugTrackerProject();
  issue.Area = settings.GetBugTrackerArea();
  issue.AssignTo = settings.GetBugTrackerAssignTo();
  // These four values are read by label from the report text, not from the settings.
  issue.Version = ReportFieldValue(report, u"version");
  issue.Computer = ReportFieldValue(report, u"computer name");
  issue.Os = ReportFieldValue(report, u"operating system");
  issue.Crc = ReportFieldValue(report, u"callstack crc");
  issue.Email = sender;
  // The files and their send-as names, paired index for index.
  const TTrackerFiles files{prepared.Files, prepared.SendAs};
  bool uploaded = false;
  if (settings.GetUploadToFogBugz()) {
    uploaded = UploadBugToFogBugz(http, issue, fields, files);
  } else if (settings.GetUploadToBugZilla()) {
    uploaded = UploadBugToBugZilla(http, issue, files);
  } else if (settings.GetUploadToMantis()) {
    uploaded = UploadBugToMantis(http, issue, files);
  } else {
    // Without a tracker, the sender, fields, files and extra prepared fields go to the script in
    // one POST.
    uploaded = http.Post(sender, fields, prepared.Files, prepared.SendAs, prepared.Fields);
  }
  // The redirect is followed only after a successful upload, only when the caller asked for it,
  // and only when the server gave a location.
  if (uploaded && openRedirect && !http.RedirectLocation().empty()) OpenRedirectInBrowser(http.RedirectLocation());
  return uploaded;
}

}  // namespace palvetta
