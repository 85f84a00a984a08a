#pragma once
// FogBugz's XML API: the addresses of its calls, its answers, and the fields of a new case.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crash/delivery/tracker_issue.h"

namespace palvetta {

using TUrlParams = std::vector<std::pair<std::string_view, std::u16string>>;

// script + "?cmd=" + command, then "&name=value" per parameter, the value's UTF-8 with
// every byte but ASCII letters and digits as "%XX".
std::string FogBugzCallUrl(std::string_view script, std::string_view command, const TUrlParams& params);

// What "api.xml" says: whether the server is one to use (its "minversion" below 9), its
// version, and the script's path ("<url>" less its last character, "/" in front); an
// empty script when the server is not to be used.
struct TFogBugzServer {
  bool Usable = false;
  std::u16string Version;
  std::string Script;
};
TFogBugzServer ReadFogBugzServer(std::string_view apiXml);

// A call's answer: the "<response>" content, or the "<error>" text as the error.
struct TFogBugzAnswer {
  std::string Response;
  std::u16string Error;
  bool Ok() const { return !Response.empty(); }
};
TFogBugzAnswer ReadFogBugzAnswer(std::string_view reply);

// The key of every element of that tag ("project") in an answer: its child keyElement.
std::vector<std::u16string> FogBugzList(std::string_view response, std::string_view tag,
                                        std::string_view keyElement);

// The configured values fitted to the lists: a project not listed takes no project and
// no area; an area that is not the project's becomes "not spam" when the project has
// that, else none; the category is "bug" when listed, else the first; an assignee not
// listed becomes none. Answers the category.
std::u16string FitFogBugzIssue(const TTrackerChoices& choices, TTrackerIssue& issue);

// Whether the answer to the new case names the case made.
bool FogBugzCaseMade(std::string_view reply);

}  // namespace palvetta
