/*
 * Builds FogBugz API call addresses and reads what the server's XML replies say: which script to
 * call, a call's response or error, and the keys listed in a response. FitFogBugzIssue matches an
 * issue's configured project, area and assignee against the lists read from the server, keeping
 * the lists' own spelling. FogBugzCaseMade only looks for the attribute of a made case in the raw
 * reply.
 */
#include "crash/delivery/fogbugz_texts.h"

#include "base/text_search.h"
#include "base/utf.h"
#include "crash/delivery/choice_lists.h"
#include "crash/delivery/percent_encode.h"
#include "crash/delivery/xml_values.h"

namespace palvetta {
namespace {

// Every byte is set and only ASCII letters and digits are cleared, so that all punctuation, blanks
// and UTF-8 bytes of a value become escapes.
TByteSet AllButLettersAndDigits() {
  TByteSet set;
  set.set();
  for (int c = '0'; c <= '9'; ++c) set.reset(c);
  for (int c = 'A'; c <= 'Z'; ++c) set.reset(c);
  for (int c = 'a'; c <= 'z'; ++c) set.reset(c);
  return set;
}

// Matching ignores case, and on a match the value takes the list's spelling, so the server gets
// the name exactly as it listed it.
bool Listed(const std::vector<std::u16string>& list, std::u16string& value) {
  for (const std::u16string& entry : list) {
    if (SameTextW(entry, value)) {
      value = entry;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FogBugzCallUrl(std::string_view script, std::string_view command, const TUrlParams& params) {
  // Built once. Only the values are escaped; the script, the command and the parameter names go in
  // as given.
  static const TByteSet escaped = AllButLettersAndDigits();
  std::string url = std::string(script) + "?cmd=" + std::string(command);
  for (const auto& [name, value] : params) {
    url += "&" + std::string(name) + "=" + PercentEncode(Utf16ToUtf8(value), escaped, '%');
  }
  return url;
}

TFogBugzServer ReadFogBugzServer(std::string_view apiXml) {
  TFogBugzServer server;
  const std::u16string minVersion = ExtractXmlText(apiXml, "<minversion>");
  int number = 0;
  bool digits = true;  // none at all reads as 0
  for (const char16_t c : minVersion) {
    // A text that is not only digits, or a number past 1000, counts as not digits. The limit also
    // keeps the number from overflowing.
    if (c < u'0' || c > u'9' || number > 1000) {
      digits = false;
      break;
    }
    number = number * 10 + (c - u'0');
  }
  server.Usable = digits && number < 9;
  server.Version = ExtractXmlText(apiXml, "<version>");
  std::string script = Utf16ToUtf8(ExtractXmlText(apiXml, "<url>"));
  // The last character is dropped, so a url "x?" becomes the script "/x".
  if (!script.empty()) script.pop_back();
  if (server.Usable && !script.empty()) server.Script = "/" + script;
  return server;
}

TFogBugzAnswer ReadFogBugzAnswer(std::string_view reply) {
  TFogBugzAnswer answer;
  // The search text stops before ">", so that an error element with attributes is found too.
  if (const std::string error = ExtractXml(reply, "<error"); !error.empty()) {
    answer.Error = XmlText(error);
    return answer;
  }
  answer.Response = ExtractXml(reply, "<response>");
  return answer;
}

std::vector<std::u16string> FogBugzList(std::string_view response, std::string_view tag,
                                        std::string_view keyElement) {
  std::vector<std::u16string> names;
  TXmlMatch match;
  match.NameElement = keyElement;
  match.Names = &names;
  // The names are gathered through match.Names, and the extracted text itself is not used.
  ExtractXml(response, "<" + std::string(tag) + ">", 0, match);
  return names;
}

std::u16string FitFogBugzIssue(const TTrackerChoices& choices, TTrackerIssue& issue) {
  if (!Listed(choices.Projects, issue.Project)) {
    issue.Project.clear();
    issue.Area.clear();
  } else if (!CheckDoubleListValue(issue.Area, choices.Areas, issue.Project, choices.AreaProjects)) {
    std::u16string notSpam = u"not spam";
    issue.Area = CheckDoubleListValue(notSpam, choices.Areas, issue.Project, choices.AreaProjects) ? notSpam
                                                                                                  : u"";
  }
  std::u16string category = u"bug";
  // The first listed category stands in when "bug" is not listed, and an empty category when the
  // list is empty.
  if (!Listed(choices.Categories, category)) category = choices.Categories.empty() ? u"" : choices.Categories[0];
  if (!Listed(choices.Users, issue.AssignTo)) issue.AssignTo.clear();
  return category;
}

bool FogBugzCaseMade(std::string_view reply) { return reply.find("<case ixBug=") != std::string_view::npos; }

}  // namespace palvetta
