#include <string_view>

#include "base/utf.h"
#include "crash/delivery/fogbugz_texts.h"
#include "crash/delivery/win/bug_tracker_upload.h"
#include "crash/delivery/win/tracker_call.h"
#include "crash/delivery/win/win_http.h"
#include "crash/delivery/xml_values.h"
#include "crash/lists/sw_fields.h"

namespace palvetta {
namespace {

class TFogBugz {
 public:
  explicit TFogBugz(TWinHttp& http) : FHttp(http) {}

  // The server's script, the lists of the account; the session ends with a log-off.
  bool Init() {
    std::string reply;
    if (!FHttp.Get(FHttp.Path() + u"/api.xml", reply)) return false;
    const TFogBugzServer server = ReadFogBugzServer(reply);
    if (server.Script.empty()) {
      FHttp.SetLastErrorText(u"The FogBugz server is not one to use.");
      return false;
    }
    FScript = FHttp.Path() + Utf8ToUtf16(server.Script);
    FHttp.SetProgress(111);
    const std::u16string token = Logon();
    FHttp.SetProgress(222);
    if (token.empty()) return false;
    if (!Call("listProjects", reply, {{"fWrite", u"1"}, {"token", token}})) return true;
    FHttp.SetProgress(333);
    FChoices.Projects = FogBugzList(reply, "project", "sProject");
    if (!FChoices.Projects.empty() && Call("listAreas", reply, {{"fWrite", u"1"}, {"token", token}})) {
      FHttp.SetProgress(444);
      FChoices.Areas = FogBugzList(reply, "area", "sArea");
      FChoices.AreaProjects = FogBugzList(reply, "area", "sProject");
      if (Call("listCategories", reply, {{"token", token}})) FChoices.Categories = FogBugzList(reply, "category", "sCategory");
      FHttp.SetProgress(555);
      if (Call("listPriorities", reply, {{"token", token}})) FChoices.Priorities = FogBugzList(reply, "priority", "sPriority");
      FHttp.SetProgress(666);
      if (Call("listPeople", reply, {{"token", token}})) FChoices.Users = FogBugzList(reply, "person", "sFullName");
      FHttp.SetProgress(777);
    }
    Logoff(token);
    FHttp.SetProgress(888);
    return true;
  }

  std::u16string Logon() {
    std::string reply;
    const TUrlParams params{{"email", FHttp.Options().TrackerUser}, {"password", FHttp.Options().TrackerPassword}};
    return Call("logon", reply, params) ? ExtractXmlText(reply, "<token>") : std::u16string();
  }

  void Logoff(const std::u16string& token) {
    std::string reply;
    Call("logoff", reply, {{"token", token}});
  }

  // The call's "<response>" in reply; its "<error>" text becomes the last error.
  bool Call(std::string_view command, std::string& reply, const TUrlParams& params) {
    std::string answer;
    if (!FHttp.Get(Utf8ToUtf16(FogBugzCallUrl(Utf16ToUtf8(FScript), command, params)), answer)) return false;
    const TFogBugzAnswer read = ReadFogBugzAnswer(answer);
    if (!read.Error.empty()) FHttp.SetLastErrorText(read.Error);
    reply = read.Response;
    return read.Ok();
  }

  const std::u16string& Script() const { return FScript; }
  const TTrackerChoices& Choices() const { return FChoices; }

 private:
  TWinHttp& FHttp;
  std::u16string FScript;
  TTrackerChoices FChoices;
};

}  // namespace

bool UploadBugToFogBugz(TWinHttp& http, TTrackerIssue issue, ISWFields& fields, const TTrackerFiles& files) {
  TOpenedAttachments opened;
  if (!OpenTrackerFiles(http, files.Files, opened)) return false;
  TFogBugz fogBugz(http);
  if (!fogBugz.Init()) return false;
  const std::u16string token = fogBugz.Logon();
  if (token.empty()) return false;
  std::vector<std::u16string> fileFields(opened.Handles.size());
  int number = 0;
  for (size_t i = 0; i < opened.Handles.size(); ++i) {
    if (opened.Handles[i]) fileFields[i] = u"File" + Utf8ToUtf16(std::to_string(++number));
  }
  http.Progress().AreaDone();

  const std::u16string category = FitFogBugzIssue(fogBugz.Choices(), issue);
  const std::string fileCount = std::to_string(opened.Opened);
  const std::pair<std::u16string_view, std::u16string> caseFields[] = {
      {u"cmd", u"new"},
      {u"token", token},
      {u"sTitle", issue.Title},
      {u"sEvent", issue.Description},
      {u"sProject", issue.Project},
      {u"sArea", issue.Area},
      {u"sCategory", category},
      {u"sPersonAssignedTo", issue.AssignTo},
      {u"sVersion", issue.Version},
      {u"sComputer", issue.Computer},
      {u"sCustomerEmail", issue.Email},
      {u"ixMailbox", issue.Email},
      {u"sScoutDescription", issue.Crc},
      {u"nFileCount", Utf8ToUtf16(fileCount)}};
  for (const auto& [name, value] : caseFields) fields.SetContent(name, value);
  std::string reply;
  const bool made = http.InternalPost(fogBugz.Script(), u"", opened, files.SendAs, fileFields, fields, reply, false,
                                      false) &&
                    FogBugzCaseMade(reply);
  if (!made && http.LastErrorText().empty()) http.SetLastErrorText(ExtractXmlText(reply, "<error"));
  fogBugz.Logoff(token);
  return made;
}

}  // namespace palvetta
