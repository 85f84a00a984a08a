#pragma once
// The upload step of a send: the report filed in the bug tracker switched on (FogBugz
// before BugZilla before Mantis), else POSTed to the web script, at HttpServer.

#include <string>

namespace palvetta {

class ISWFields;
class TISWSettings;
struct TPreparedAttachments;

// True when the tracker took the issue and its files, or the script answered 200 or a
// redirect. sender is the send's sender; fields the send's field list. With
// openRedirect, an upload that succeeded with a redirect to an http or https address
// opens it in the user's browser (redirect_browser.h).
bool UploadReport(TISWSettings& settings, const std::u16string& report, const std::u16string& sender,
                  ISWFields& fields, const TPreparedAttachments& prepared, bool openRedirect);

}  // namespace palvetta
