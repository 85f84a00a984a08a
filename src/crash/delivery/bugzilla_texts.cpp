/*
 * Builds and reads BugZilla's XML-RPC texts. A call's body is the head (method, account, members,
 * and the opening of the data member when a file follows), the file's Base64, then the tail.
 * Answers are read by cutting nested elements out of the reply, with XmlRpcMember finding a struct
 * member and XmlRpcText taking the text of its typed value. Product and field lists fill the
 * tracker choices that FitBugZillaIssue then fits a new bug to.
 */
#include "crash/delivery/bugzilla_texts.h"

#include "base/text_search.h"
#include "base/utf.h"
#include "crash/delivery/choice_lists.h"
#include "crash/delivery/mime_parts.h"
#include "crash/delivery/xml_values.h"

namespace palvetta {
namespace {

// Example: name "ids", type "int", value "7", array true gives
// <member><name>ids</name><value><array><data><value><int>7</int></value></data></array></value></member>.
std::string Member(std::string_view name, std::string_view type, std::string_view escapedValue, bool array) {
  std::string member = "<member><name>" + std::string(name) + "</name><value>";
  if (array) member += "<array><data><value>";
  member += "<" + std::string(type) + ">" + std::string(escapedValue) + "</" + std::string(type) + ">";
  if (array) member += "</value></data></array>";
  return member + "</value></member>";
}

void Fit(std::u16string& value, const std::vector<std::u16string>& list) { CheckListValue(value, list); }

}  // namespace

std::string EncodeBugZillaParams(const std::vector<TXmlRpcParam>& params) {
  std::string members;
  for (const TXmlRpcParam& param : params) {
    // An empty value leaves out the whole member, not just its text, so BugZilla applies its own
    // default.
    if (!param.Value.empty()) members += Member(param.Name, param.Type, XmlEscape(param.Value), param.Array);
  }
  return members;
}

std::string BugZillaCallHead(std::string_view method, const std::u16string* user, const std::u16string* password,
                             std::string_view members, bool withFile) {
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodCall><methodName>" + std::string(method) +
                     "</methodName><params><param><value><struct>";
  // The account is sent only when both pointers are given; an empty login or password is still
  // dropped by EncodeBugZillaParams.
  if (user && password) {
    head += EncodeBugZillaParams({{"Bugzilla_login", "string", *user}, {"Bugzilla_password", "string", *password}});
  }
  head += members;
  // The head stops inside the open base64 element, so the caller must write the file's encoding
  // next and then BugZillaCallTail with the same withFile.
  if (withFile) head += "<member><name>data</name><value><base64>";
  return head;
}

std::string BugZillaCallTail(bool withFile) {
  return std::string(withFile ? "</base64></value></member>" : "") + "</struct></value></param></params></methodCall>";
}

// Rounds up to whole groups of three bytes, padding included: 4 bytes give (4 + 2) / 3 * 4 = 8
// characters, 0 bytes give 0.
uint64_t Base64Length(uint64_t size) { return (size + 2) / 3 * 4; }

TXmlRpcAnswer ReadXmlRpcAnswer(std::string_view reply) {
  TXmlRpcAnswer answer;
  answer.Value = ExtractXml(reply, "<methodResponse>|<params>|<value>");
  // An empty value counts as a failed call, and the fault text is then read from the fault
  // struct's faultString member.
  if (answer.Value.empty()) {
    answer.Fault = XmlRpcText(XmlRpcMember(ExtractXml(reply, "<fault>|<value>"), u"faultString"));
  }
  return answer;
}

std::string XmlRpcMember(std::string_view structData, std::u16string_view name) {
  // A value that is a struct is unwrapped first, so callers may pass either the struct's content
  // or the value holding it.
  const std::string content =
      structData.substr(0, 7) == "<struct" ? ExtractXml(structData, "<struct>") : std::string(structData);
  TXmlMatch match;
  match.NameElement = "name";
  match.Name = name;
  const std::string member = ExtractXml(content, "<member>", 0, match);
  // The member's value follows its name.
  const size_t nameEnd = member.find("</name>");
  // Searching from after the name makes the value found the one that follows this member's name.
  return nameEnd == std::string::npos ? std::string() : ExtractXml(std::string_view(member).substr(nameEnd), "<value>");
}

std::u16string XmlRpcText(std::string_view value) {
  // Untyped text, which XML-RPC reads as a string, is decoded as it stands.
  if (value.empty() || value[0] != '<') return XmlText(value);
  size_t end = 1;
  while (end < value.size() && value[end] != '>' && value[end] != '/' && value[end] != ' ') ++end;
  // The type name ends at '>', '/' or a blank: "<int>5</int>" gives "<int" and then "5", and
  // "<string/>" gives "<string".
  return ExtractXmlText(value, "<" + std::string(value.substr(1, end - 1)), 0, {});
}

std::vector<std::u16string> BugZillaNames(std::string_view structData, std::u16string_view arrayMember) {
  std::vector<std::u16string> names;
  // Each array item is a struct whose name member is taken; an item without one adds an empty
  // name.
  for (const std::string& item : ExtractXmlAll(XmlRpcMember(structData, arrayMember), "<array>|<data>|<value>")) {
    names.push_back(XmlRpcText(XmlRpcMember(item, u"name")));
  }
  return names;
}

void ReadBugZillaProducts(std::string_view answer, TTrackerChoices& choices) {
  for (const std::string& product :
       ExtractXmlAll(XmlRpcMember(answer, u"products"), "<array>|<data>|<value>")) {
    const std::u16string name = XmlRpcText(XmlRpcMember(product, u"name"));
    // A nameless product is skipped together with its components and versions.
    if (name.empty()) continue;
    choices.Projects.push_back(name);
    for (std::u16string& component : BugZillaNames(product, u"components")) {
      choices.Areas.push_back(std::move(component));
      // Areas and AreaProjects grow together, one pair per component, keeping the parallel indexes
      // that CheckDoubleListValue pairs up.
      choices.AreaProjects.push_back(name);
    }
    for (std::u16string& version : BugZillaNames(product, u"versions")) {
      choices.Versions.push_back(std::move(version));
      choices.VersionProjects.push_back(name);
    }
  }
}

std::vector<std::u16string> BugZillaFieldValues(std::string_view answer,
                                                const std::vector<std::u16string_view>& fieldNames) {
  const std::vector<std::string> fields = ExtractXmlAll(XmlRpcMember(answer, u"fields"), "<array>|<data>|<value>");
  for (const std::u16string_view fieldName : fieldNames) {
    for (const std::string& field : fields) {
      // The outer loop runs over fieldNames, so the first wanted name that the answer has wins,
      // whatever its position in the answer.
      if (SameTextW(XmlRpcText(XmlRpcMember(field, u"name")), fieldName)) return BugZillaNames(field, u"values");
    }
  }
  return {};
}

std::u16string BugZillaAlias(std::u16string_view crc, std::u16string_view computer) {
  std::u16string second;
  if (const size_t comma = crc.find(u','); comma != std::u16string_view::npos) {
    std::u16string_view rest = crc.substr(comma + 1);
    rest = rest.substr(0, rest.find(u','));
    for (const char16_t c : rest)
      if (c != u' ' && c != u'$') second += c;
  }
  // Example: crc "$1A2B3C4D, $00FF00FF, $0" gives "00FF00FF". With "$1A2B3C4D, $00000000" the
  // computer name is used instead. A crc without a comma gives an empty alias.
  std::u16string alias = second == u"00000000" ? std::u16string(computer) : second;
  std::erase_if(alias, [](char16_t c) { return c <= u' ' || c == u','; });
  return alias;
}

TBugZillaBug FitBugZillaIssue(const TTrackerChoices& choices, const TTrackerIssue& issue) {
  // Priority, severity and platform start from P2, normal and PC, and the fitting below keeps them
  // only when the lists hold them.
  TBugZillaBug bug{issue.Project, issue.Area, issue.Version, issue.Os, u"P2", u"normal", u"PC"};
  Fit(bug.Product, choices.Projects);
  // Runs after the product is fitted, so the component and version are matched against the
  // product's listed spelling.
  CheckDoubleListValue(bug.Component, choices.Areas, bug.Product, choices.AreaProjects);
  CheckDoubleListValue(bug.Version, choices.Versions, bug.Product, choices.VersionProjects);
  // A failed check has already set the first listed value, which "other" then replaces when it is
  // listed.
  if (!CheckListValue(bug.Os, choices.Oss)) {
    bug.Os = u"other";
    Fit(bug.Os, choices.Oss);
  }
  Fit(bug.Priority, choices.Priorities);
  Fit(bug.Severity, choices.Severities);
  Fit(bug.Platform, choices.Platforms);
  return bug;
}

std::vector<TXmlRpcParam> BugZillaCreateParams(const TBugZillaBug& bug, const TTrackerIssue& issue) {
  return {{"product", "string", bug.Product},     {"component", "string", bug.Component},
          {"summary", "string", issue.Title},     {"version", "string", bug.Version},
          {"description", "string", issue.Description}, {"op_sys", "string", bug.Os},
          {"alias", "string", BugZillaAlias(issue.Crc, issue.Computer)},
          {"priority", "string", bug.Priority},   {"severity", "string", bug.Severity},
          {"platform", "string", bug.Platform},   {"assigned_to", "string", issue.AssignTo}};
}

std::vector<TXmlRpcParam> BugZillaAttachParams(std::u16string_view bugId, std::u16string_view sendAs) {
  const std::string type = MimeTypeOfFile(sendAs);
  // exclude_fields and ids are sent as one-item arrays. content_type widens the MIME type's bytes
  // one by one, which is enough for ASCII.
  return {{"exclude_fields", "string", u"data", true},
          {"ids", "int", std::u16string(bugId), true},
          {"file_name", "string", std::u16string(sendAs)},
          {"summary", "string", std::u16string(sendAs)},
          {"content_type", "string", std::u16string(type.begin(), type.end())}};
}

}  // namespace palvetta
