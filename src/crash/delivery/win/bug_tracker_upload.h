#pragma once
// Filing a report as a new issue of a bug tracker, with the report's files attached: the
// tracker is asked for its version, the account logs on, the tracker's projects, areas,
// versions, users and so on are read and the configured values fitted to them. False
// when any step fails (the tracker's error text, if any, becomes the last error).

#include <string>
#include <vector>

#include "crash/delivery/tracker_issue.h"

namespace palvetta {

class ISWFields;
class TWinHttp;

struct TTrackerFiles {
  std::vector<std::u16string> Files;   // full paths
  std::vector<std::u16string> SendAs;  // the names they are filed under
};

// FogBugz's XML API: GET calls, the case itself a form POST that carries the send's
// fields and the files ("File1", ...).
bool UploadBugToFogBugz(TWinHttp& http, TTrackerIssue issue, ISWFields& fields, const TTrackerFiles& files);
// BugZilla's XML-RPC: Bug.create, then Bug.add_attachment for each file not empty.
bool UploadBugToBugZilla(TWinHttp& http, const TTrackerIssue& issue, const TTrackerFiles& files);
// Mantis's SOAP: mc_issue_add, then mc_issue_attachment_add for each file not empty.
bool UploadBugToMantis(TWinHttp& http, const TTrackerIssue& issue, const TTrackerFiles& files);

}  // namespace palvetta
