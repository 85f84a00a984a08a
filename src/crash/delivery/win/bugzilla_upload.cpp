#include "crash/delivery/bugzilla_texts.h"
#include "crash/delivery/win/bug_tracker_upload.h"
#include "crash/delivery/win/tracker_call.h"
#include "crash/delivery/win/win_http.h"

namespace palvetta {
namespace {

class TBugZilla {
 public:
  explicit TBugZilla(TWinHttp& http) : FHttp(http), FUrl(http.Path() + u"/xmlrpc.cgi") {}

  // The server's version, the account's products with their components and versions, the
  // legal values of the bug fields.
  bool Init() {
    std::string value;
    if (!Call("Bugzilla.version", false, "", nullptr, value) || XmlRpcText(XmlRpcMember(value, u"version")).empty()) {
      return false;
    }
    FHttp.SetProgress(167);
    const TWinHttpOptions& options = FHttp.Options();
    if (options.TrackerUser.empty() || options.TrackerPassword.empty() ||
        !Call("Bugzilla.version", true, "", nullptr, value)) {
      if (FHttp.LastErrorText().empty()) FHttp.SetLastErrorText(u"No BugZilla account.");
      return false;
    }
    FHttp.SetProgress(333);
    if (Call("Product.get_enterable_products", true, "", nullptr, value)) {
      FHttp.SetProgress(500);
      // The enterable products' ids are the parameters of Product.get.
      if (Call("Product.get", true, XmlRpcStructContent(value), nullptr, value)) {
        ReadBugZillaProducts(value, FChoices);
      }
      FHttp.SetProgress(667);
    }
    if (Call("Bug.fields", true, "", nullptr, value)) {
      FChoices.Priorities = BugZillaFieldValues(value, {u"priority"});
      FChoices.Severities = BugZillaFieldValues(value, {u"bug_severity", u"severity"});
      FChoices.Oss = BugZillaFieldValues(value, {u"op_sys"});
      FChoices.Platforms = BugZillaFieldValues(value, {u"rep_platform", u"platform"});
    }
    FHttp.SetProgress(833);
    return true;
  }

  // The answer's value; its fault text becomes the last error.
  bool Call(std::string_view method, bool logon, const std::string& members, const TCallFile* file,
            std::string& value) {
    const TWinHttpOptions& options = FHttp.Options();
    const std::string head = BugZillaCallHead(method, logon ? &options.TrackerUser : nullptr,
                                              logon ? &options.TrackerPassword : nullptr, members, file != nullptr);
    std::string reply;
    value.clear();
    if (!PostXmlCall(FHttp, FUrl, head, file, BugZillaCallTail(file != nullptr), reply)) return false;
    const TXmlRpcAnswer answer = ReadXmlRpcAnswer(reply);
    if (!answer.Ok()) FHttp.SetLastErrorText(answer.Fault.empty() ? u"BugZilla gave no answer." : answer.Fault);
    value = answer.Value;
    return answer.Ok();
  }

  const TTrackerChoices& Choices() const { return FChoices; }

 private:
  // The members of the struct a value holds.
  static std::string XmlRpcStructContent(const std::string& value);

  TWinHttp& FHttp;
  std::u16string FUrl;
  TTrackerChoices FChoices;
};

std::string TBugZilla::XmlRpcStructContent(const std::string& value) {
  const size_t open = value.find("<struct>");
  const size_t close = value.rfind("</struct>");
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return value.substr(open + 8, close - open - 8);
}

}  // namespace

bool UploadBugToBugZilla(TWinHttp& http, const TTrackerIssue& issue, const TTrackerFiles& files) {
  TOpenedAttachments opened;
  if (!OpenTrackerFiles(http, files.Files, opened)) return false;
  TBugZilla bugZilla(http);
  if (!bugZilla.Init()) return false;
  const TBugZillaBug bug = FitBugZillaIssue(bugZilla.Choices(), issue);
  std::string value;
  if (!bugZilla.Call("Bug.create", true, EncodeBugZillaParams(BugZillaCreateParams(bug, issue)), nullptr, value)) {
    return false;
  }
  const std::u16string bugId = XmlRpcText(XmlRpcMember(value, u"id"));
  if (bugId.empty()) return false;
  http.Progress().AreaDone();
  for (size_t i = 0; i < opened.Handles.size(); ++i) {
    if (!opened.Handles[i] || opened.Sizes[i] == 0) continue;
    const TCallFile file{opened.Handles[i].Get(), opened.Sizes[i]};
    const std::u16string& sendAs = i < files.SendAs.size() ? files.SendAs[i] : files.Files[i];
    if (!bugZilla.Call("Bug.add_attachment", true, EncodeBugZillaParams(BugZillaAttachParams(bugId, sendAs)), &file,
                       value)) {
      return false;
    }
    http.Progress().AreaDone();
  }
  return true;
}

}  // namespace palvetta
