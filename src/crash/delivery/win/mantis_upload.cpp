/*
 * Files an issue in the tracker through its SOAP interface under the server's path. The files are
 * opened first. Init then asks for the version and the projects, and for each project its
 * categories, versions and users, followed by the priorities and severities. The issue is fitted
 * to those choices and added, and each non-empty file is attached to the new issue id. Every call
 * goes through Call, which posts the envelope, returns the return value and leaves any fault text
 * as the connection's last error. Progress runs from 50 to 950 during Init, and the added issue
 * and each attachment each end a progress area.
 */
#include "crash/delivery/mantis_texts.h"
#include "crash/delivery/win/bug_tracker_upload.h"
#include "crash/delivery/win/tracker_call.h"
#include "crash/delivery/win/win_http.h"
#include "crash/delivery/xml_values.h"

namespace palvetta {
namespace {

class TMantis {
 public:
  // The SOAP endpoint lies under the connection's path: a path /tracker gives
  // /tracker/api/soap/mantisconnect.php.
  explicit TMantis(TWinHttp& http) : FHttp(http), FUrl(http.Path() + u"/api/soap/mantisconnect.php") {}

  // The server's version, the account's projects with their categories, versions and
  // users (those of developer access), the priorities and severities.
  bool Init() {
    std::string answer;
    // The version call is the only one without log-on. It and the project list are the only calls
    // whose failure stops Init; any later call that fails just leaves its choices empty.
    if (!Call("mc_version", false, "", "", nullptr, answer)) return false;
    FHttp.SetProgress(50);
    if (!Call("mc_projects_get_user_accessible", true, "", "", nullptr, answer)) return false;
    FHttp.SetProgress(100);
    ReadMantisProjects(answer, FChoices.Projects, FChoices.ProjectIds);
    std::string access;
    if (Call("mc_enum_access_levels", true, "", "", nullptr, answer)) {
      // Users are asked only at developer access when the access levels name one; otherwise access
      // stays empty and the user calls carry no access parameter.
      if (const std::u16string developer = MantisItemId(answer, u"developer"); !developer.empty()) {
        access = MantisInteger("access", developer);
      }
    }
    FHttp.SetProgress(150);
    const size_t count = FChoices.ProjectIds.size();
    for (size_t k = 0; k < count; ++k) {
      const std::u16string project = FChoices.Projects[k];
      const std::string projectId = MantisInteger("project_id", FChoices.ProjectIds[k]);
      // Spreads 700 progress units over the projects, three steps each, after the first 150. With
      // 2 projects each step is 700/2/3 = 116, so project 1's third step reports 116*6+150 = 846.
      const auto step = [&](int number) { FHttp.SetProgress(static_cast<int>(700 / count / 3 * (3 * k + number) + 150)); };
      if (Call("mc_project_get_categories", true, projectId, "", nullptr, answer)) {
        // Each category goes into the areas with its project beside it, so the two lists keep the
        // same index.
        for (std::u16string& category : MantisItems(answer)) Add(FChoices.Areas, FChoices.AreaProjects, category, project);
      }
      step(1);
      if (Call("mc_project_get_versions", true, projectId, "", nullptr, answer)) {
        for (std::u16string& version : MantisItems(answer, "name")) {
          Add(FChoices.Versions, FChoices.VersionProjects, version, project);
        }
      }
      step(2);
      if (Call("mc_project_get_users", true, projectId + access, "", nullptr, answer)) {
        const std::vector<std::u16string> names = MantisItems(answer, "name");
        const std::vector<std::u16string> ids = MantisItems(answer, "id");
        // Names and ids are paired by position; any extra entries in the longer list are dropped.
        for (size_t i = 0; i < names.size() && i < ids.size(); ++i) {
          FChoices.Users.push_back(names[i]);
          FChoices.UserIds.push_back(ids[i]);
          FChoices.UserProjects.push_back(project);
        }
      }
      step(3);
    }
    if (Call("mc_enum_priorities", true, "", "", nullptr, answer)) {
      FChoices.Priorities = MantisItems(answer, "name");
      FChoices.PriorityIds = MantisItems(answer, "id");
    }
    FHttp.SetProgress(900);
    if (Call("mc_enum_severities", true, "", "", nullptr, answer)) {
      FChoices.Severities = MantisItems(answer, "name");
      FChoices.SeverityIds = MantisItems(answer, "id");
    }
    FHttp.SetProgress(950);
    return true;
  }

  // The answer's "<return" content; its fault text becomes the last error.
  bool Call(std::string_view method, bool logon, std::string_view paramsNs1, std::string_view paramsNs2,
            const TCallFile* file, std::string& answer) {
    const TWinHttpOptions& options = FHttp.Options();
    // A log-on call passes the tracker account and password, and other calls carry none. The file
    // flag shapes the envelope for an attached file.
    const std::string head = MantisCallHead(method, logon ? &options.TrackerUser : nullptr,
                                            logon ? &options.TrackerPassword : nullptr, paramsNs1, paramsNs2,
                                            file != nullptr);
    std::string reply;
    answer.clear();
    // The answer is cleared first, so a failed post leaves it empty.
    if (!PostXmlCall(FHttp, FUrl, head, file, MantisCallTail(method, file != nullptr), reply)) return false;
    const TSoapAnswer read = ReadSoapAnswer(reply);
    // A failed answer without fault text still sets a message, so the caller has one to show.
    if (!read.Ok()) FHttp.SetLastErrorText(read.Fault.empty() ? u"Mantis gave no answer." : read.Fault);
    // The return content is passed out even when the call failed.
    answer = read.Return;
    return read.Ok();
  }

  const TTrackerChoices& Choices() const { return FChoices; }

 private:
  // The value is moved from, so callers pass only items they no longer need.
  static void Add(std::vector<std::u16string>& list, std::vector<std::u16string>& projects, std::u16string& value,
                  const std::u16string& project) {
    list.push_back(std::move(value));
    projects.push_back(project);
  }

  TWinHttp& FHttp;
  std::u16string FUrl;
  TTrackerChoices FChoices;
};

}  // namespace

bool UploadBugToMantis(TWinHttp& http, const TTrackerIssue& issue, const TTrackerFiles& files) {
  TOpenedAttachments opened;
  // The files are opened before any call, so a file that fails here stops the upload before the
  // issue exists.
  if (!OpenTrackerFiles(http, files.Files, opened)) return false;
  TMantis mantis(http);
  if (!mantis.Init()) return false;
  const TMantisIssue fitted = FitMantisIssue(mantis.Choices(), issue);
  std::string answer;
  // The issue is added with an href reference in the first namespace and its data in the second.
  if (!mantis.Call("mc_issue_add", true, "<issue href=\"#1\"/>", MantisIssueData(fitted, issue), nullptr, answer)) {
    return false;
  }
  // The new issue's id is the return's text, and every attachment uses it.
  const std::u16string issueId = XmlText(answer);
  http.Progress().AreaDone();
  for (size_t i = 0; i < opened.Handles.size(); ++i) {
    // Files that could not be opened, or are empty, are skipped without failing the upload.
    if (!opened.Handles[i] || opened.Sizes[i] == 0) continue;
    const TCallFile file{opened.Handles[i].Get(), opened.Sizes[i]};
    // A file without a send-as name is named by its own path.
    const std::u16string& sendAs = i < files.SendAs.size() ? files.SendAs[i] : files.Files[i];
    // The first failing attachment ends the upload with false, even though the issue was already
    // added.
    if (!mantis.Call("mc_issue_attachment_add", true, MantisAttachParams(issueId, sendAs), "", &file, answer)) {
      return false;
    }
    http.Progress().AreaDone();
  }
  return true;
}

}  // namespace palvetta
