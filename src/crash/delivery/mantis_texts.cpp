/*
 * Builds the XML text of Mantis SOAP calls and reads their answers. A call is MantisCallHead, then
 * for an attachment the file's Base64 written by the caller, then MantisCallTail. FitMantisIssue
 * turns a tracker issue into ids from the choice lists, and MantisIssueData writes that fitted
 * issue as multi-reference data: IssueData (id 1) points by href "#2" to "#5" at the referenced
 * elements written behind it. The caller passes that data as paramsNs2, which the head places
 * after the closed method element.
 */
#include "crash/delivery/mantis_texts.h"

#include "base/text_search.h"
#include "base/utf.h"
#include "crash/delivery/choice_lists.h"
#include "crash/delivery/mime_parts.h"
#include "crash/delivery/xml_values.h"

namespace palvetta {
namespace {

// The value must arrive already escaped; name and type are written as given, and the name serves
// as both opening and closing tag.
std::string Typed(std::string_view name, std::string_view type, std::string_view escapedValue) {
  return "<" + std::string(name) + " xsi:type=\"" + std::string(type) + "\">" + std::string(escapedValue) + "</" +
         std::string(name) + ">";
}

std::string Text(std::string_view name, std::u16string_view value) { return Typed(name, "xsd:string", XmlEscape(value)); }

// The id attribute is the target of an href="#id" inside IssueData; the value itself goes into an
// xsd:long "id" child.
std::string Reference(std::string_view element, std::string_view id, std::string_view type,
                      std::u16string_view value) {
  return "<ns2:" + std::string(element) + " id=\"" + std::string(id) + "\" xsi:type=\"" + std::string(type) +
         "\">" + Typed("id", "xsd:long", XmlEscape(value)) + "</ns2:" + std::string(element) + ">";
}

// Names and ids are pushed in pairs, so the same index in both vectors always belongs to one
// project.
void AddProjects(std::string_view data, const std::u16string& prefix, std::vector<std::u16string>& names,
                 std::vector<std::u16string>& ids, int depth) {
  // Past 64 levels of nesting nothing more is added, which bounds the recursion on a deeply nested
  // answer.
  if (depth > 64) return;
  for (const std::string& item : ExtractXmlAll(data, "<item")) {
    const std::u16string name = prefix + XmlText(XmlChild(item, "name"));
    names.push_back(name);
    ids.push_back(XmlText(XmlChild(item, "id")));
    // Sub-projects get the parent's full name plus "/", so project "A" with sub-project "B" yields
    // "A", then "A/B".
    AddProjects(XmlChild(item, "subprojects"), name + u"/", names, ids, depth + 1);
  }
}

// Whether the pair (value, project) is listed.
bool OfProject(std::u16string_view value, std::u16string_view project, const std::vector<std::u16string>& list,
               const std::vector<std::u16string>& projects, size_t* index = nullptr) {
  // The loop stops at the shorter list, so a value without a matching project entry is never
  // found.
  for (size_t i = 0; i < list.size() && i < projects.size(); ++i) {
    if (SameTextW(list[i], value) && SameTextW(projects[i], project)) {
      // index is written only on a match; on false the caller's variable keeps its value.
      if (index) *index = i;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string MantisCallHead(std::string_view method, const std::u16string* user, const std::u16string* password,
                           std::string_view paramsNs1, std::string_view paramsNs2, bool withFile) {
  // The envelope declares every prefix the call uses (the referenced data stands beside
  // the method), so that a namespace-aware parser reads it.
  std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:ns2=\"ns2\">"
      "<SOAP-ENV:Body><ns1:" +
      std::string(method) + " xmlns:ns1=\"ns1\">";
  // The account is written only when both pointers are non-null.
  if (user && password) head += Text("username", *user) + Text("password", *password);
  head += paramsNs1;
  // With a file the method element stays open for the Base64 content, and paramsNs2 is not
  // written.
  if (withFile) return head + "<content xsi:type=\"xsd:base64Binary\">";
  return head + "</ns1:" + std::string(method) + ">" + std::string(paramsNs2);
}

// Closes content and the method only with a file, matching what MantisCallHead left open in that
// case.
std::string MantisCallTail(std::string_view method, bool withFile) {
  return (withFile ? "</content></ns1:" + std::string(method) + ">" : std::string()) +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

TSoapAnswer ReadSoapAnswer(std::string_view reply) {
  TSoapAnswer answer;
  answer.Return = ExtractXml(reply, "<return");
  // A present but empty return element also reads the fault, and Ok() reports false.
  if (answer.Return.empty()) answer.Fault = ExtractXmlText(reply, "<faultstring");
  return answer;
}

void ReadMantisProjects(std::string_view answer, std::vector<std::u16string>& names,
                        std::vector<std::u16string>& ids) {
  AddProjects(answer, u"", names, ids, 0);
}

std::vector<std::u16string> MantisItems(std::string_view answer, std::string_view child) {
  std::vector<std::u16string> texts;
  for (const std::string& item : ExtractXmlAll(answer, "<item")) {
    // An empty child name takes the text of the whole item.
    texts.push_back(XmlText(child.empty() ? item : XmlChild(item, child)));
  }
  return texts;
}

std::u16string MantisItemId(std::string_view answer, std::u16string_view name) {
  TXmlMatch match;
  match.NameElement = "name";
  match.Name = name;
  // An item with no matching name, or with no id child, gives empty text.
  return XmlText(XmlChild(ExtractXml(answer, "<item", 0, match), "id"));
}

std::string MantisInteger(std::string_view name, std::u16string_view value) {
  return Typed(name, "xsd:integer", XmlEscape(value));
}

std::u16string MantisOs(std::u16string_view os) {
  std::u16string text(os);
  // The search starts at index 1, so a text beginning with "build" is not cut. "Windows 10 build
  // 19045" finds "build" at 11, and resize(10) drops the blank in front, leaving "Windows 10".
  for (size_t i = 1; i + 5 <= text.size(); ++i) {
    if (SameTextW(std::u16string_view(text).substr(i, 5), u"build")) {
      text.resize(i - 1);
      break;
    }
  }
  // Anything of 32 characters or more is cut to 31.
  if (text.size() >= 32) text.resize(31);
  return text;
}

TMantisIssue FitMantisIssue(const TTrackerChoices& choices, const TTrackerIssue& issue) {
  TMantisIssue fitted;
  // The project name (after CheckListValue settles it among the listed projects) is kept apart
  // from ProjectId, because the area, version and user lists are matched by project name, not by
  // id.
  std::u16string project = issue.Project;
  CheckListValue(project, choices.Projects);
  fitted.ProjectId = project;
  // The third argument maps the settled project name onto its entry in ProjectIds.
  CheckListValue(fitted.ProjectId, choices.Projects, &choices.ProjectIds);
  fitted.Category = issue.Area;
  CheckDoubleListValue(fitted.Category, choices.Areas, project, choices.AreaProjects);
  if (OfProject(issue.Version, project, choices.Versions, choices.VersionProjects)) fitted.Version = issue.Version;
  size_t user = 0;
  // The index from OfProject is checked against UserIds too, since the user lists and UserIds may
  // differ in length.
  if (!issue.AssignTo.empty() && OfProject(issue.AssignTo, project, choices.Users, choices.UserProjects, &user) &&
      user < choices.UserIds.size()) {
    fitted.HandlerId = choices.UserIds[user];
  }
  fitted.PriorityId = u"normal";
  // An empty PriorityId means the priority is left out of the issue data altogether.
  if (!CheckListValue(fitted.PriorityId, choices.Priorities, &choices.PriorityIds)) fitted.PriorityId.clear();
  fitted.SeverityId = u"crash";
  if (!CheckListValue(fitted.SeverityId, choices.Severities, &choices.SeverityIds)) fitted.SeverityId.clear();
  fitted.Os = MantisOs(issue.Os);
  return fitted;
}

// Each href is written under the same condition as its referenced element further down, so every
// href has a target; the project is always referenced.
std::string MantisIssueData(const TMantisIssue& fitted, const TTrackerIssue& issue) {
  std::string data =
      "<ns2:IssueData id=\"1\" xsi:type=\"ns2:IssueData\" xmlns:ns2=\"ns2\"><project href=\"#2\"/>";
  if (!fitted.Version.empty()) data += Text("version", fitted.Version);
  if (!fitted.HandlerId.empty()) data += "<handler href=\"#3\"/>";
  if (!fitted.PriorityId.empty()) data += "<priority href=\"#4\"/>";
  if (!fitted.SeverityId.empty()) data += "<severity href=\"#5\"/>";
  data += Text("summary", issue.Title) + Text("category", fitted.Category) + Text("os", fitted.Os) +
          Text("description", issue.Description) + "</ns2:IssueData>";
  data += Reference("project", "2", "ns2:ObjectRef", fitted.ProjectId);
  if (!fitted.HandlerId.empty()) data += Reference("handler", "3", "ns2:AccountData", fitted.HandlerId);
  if (!fitted.PriorityId.empty()) data += Reference("priority", "4", "ns2:ObjectRef", fitted.PriorityId);
  if (!fitted.SeverityId.empty()) data += Reference("severity", "5", "ns2:ObjectRef", fitted.SeverityId);
  return data;
}

std::string MantisAttachParams(std::u16string_view issueId, std::u16string_view sendAs) {
  const std::string type = MimeTypeOfFile(sendAs);
  // The content type is ASCII, so widening it byte by byte keeps it intact.
  return Typed("issue_id", "xsd:long", XmlEscape(issueId)) + Text("name", sendAs) +
         Text("file_type", std::u16string(type.begin(), type.end()));
}

}  // namespace palvetta
