#pragma once
// Mantis's SOAP interface: the envelopes of its calls, its answers, and the issue data of
// a new issue in multi-reference encoding.

#include <string>
#include <string_view>
#include <vector>

#include "crash/delivery/tracker_issue.h"

namespace palvetta {

// A call's envelope up to its end: the method with the account when user is given and
// the parameters; without a file the method is closed and the referenced data (ns2)
// follows, with one the "content" element is opened for the file's Base64. The tail
// closes what the head opened.
std::string MantisCallHead(std::string_view method, const std::u16string* user, const std::u16string* password,
                           std::string_view paramsNs1, std::string_view paramsNs2, bool withFile);
std::string MantisCallTail(std::string_view method, bool withFile);

// An answer's "<return" content; the "<faultstring" text when it has none.
struct TSoapAnswer {
  std::string Return;
  std::u16string Fault;
  bool Ok() const { return !Return.empty(); }
};
TSoapAnswer ReadSoapAnswer(std::string_view reply);

// The projects of mc_projects_get_user_accessible's answer with their ids, in document
// order, sub-projects (to any depth) named parent + "/" + child.
void ReadMantisProjects(std::string_view answer, std::vector<std::u16string>& names,
                        std::vector<std::u16string>& ids);
// The text of each item of an answer, or of each item's child of that name.
std::vector<std::u16string> MantisItems(std::string_view answer, std::string_view child = {});
// The id of the item of that name; empty when none.
std::u16string MantisItemId(std::string_view answer, std::u16string_view name);

// An integer parameter ("<name xsi:type=\"xsd:integer\">value</name>").
std::string MantisInteger(std::string_view name, std::u16string_view value);

// The operating system as Mantis takes it: cut in front of the blank before its first
// "build" (unless the text starts with it), then to 31 characters.
std::u16string MantisOs(std::u16string_view os);

// A new issue fitted to the lists, as ids: the project (not listed: the first), the
// category among its categories (else its first), the version only when the project has
// it, the handler's user id only when a user of the project, priority and severity
// (defaults "normal" and "crash") only when listed.
struct TMantisIssue {
  std::u16string ProjectId, Category, Version, HandlerId, PriorityId, SeverityId, Os;
};
TMantisIssue FitMantisIssue(const TTrackerChoices& choices, const TTrackerIssue& issue);

// mc_issue_add's referenced issue data, values escaped.
std::string MantisIssueData(const TMantisIssue& fitted, const TTrackerIssue& issue);
// mc_issue_attachment_add's parameters in front of the file.
std::string MantisAttachParams(std::u16string_view issueId, std::u16string_view sendAs);

}  // namespace palvetta
