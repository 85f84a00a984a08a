#include "crash/capture/exception_filters.h"

#include "base/utf.h"
#include "crash/process/exception_class.h"
#include "crash/settings/sw_settings.h"

namespace palvetta {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

TFilterRules FilterRulesOf(ISWModuleSettings& settings) {
  TFilterRules rules;
  rules.First = {settings.GetFilter1Classes(),      settings.GetFilter1NoBugReport(), settings.GetFilter1NoScreenShot(),
                 settings.GetFilter1NoSuspend(),    settings.GetFilter1NoHandlers(),  settings.GetFilter1ShowSetting(),
                 settings.GetFilter1Assistant()};
  rules.Second = {settings.GetFilter2Classes(),     settings.GetFilter2NoBugReport(), settings.GetFilter2NoScreenShot(),
                  settings.GetFilter2NoSuspend(),   settings.GetFilter2NoHandlers(),  settings.GetFilter2ShowSetting(),
                  settings.GetFilter2Assistant()};
  rules.General = {u"",
                   settings.GetGeneralNoBugReport(),
                   settings.GetGeneralNoScreenShot(),
                   settings.GetGeneralNoSuspend(),
                   settings.GetGeneralNoHandlers(),
                   settings.GetGeneralShowSetting(),
                   settings.GetGeneralAssistant()};
  rules.ScreenShotDepth = settings.GetScreenShotDepth();
  rules.SuspendThreads = settings.GetSuspendThreads();
  return rules;
}

bool ClassListNames(std::u16string_view classes, const std::type_info* type) {
  if (!type) return false;
  while (true) {
    const size_t comma = classes.find(u',');
    const std::u16string_view entry = Trimmed(classes.substr(0, comma));
    if (!entry.empty() && IsClassOrAncestor(*type, Utf16ToUtf8(entry))) return true;
    if (comma == std::u16string_view::npos) return false;
    classes.remove_prefix(comma + 1);
  }
}

TFilterOutcome ApplyExceptionFilters(const TFilterRules& rules, const std::type_info* type) {
  const TFilterRule& rule = ClassListNames(rules.First.Classes, type)    ? rules.First
                            : ClassListNames(rules.Second.Classes, type) ? rules.Second
                                                                         : rules.General;
  TFilterOutcome outcome;
  outcome.CreateBugReport = !rule.NoBugReport;
  outcome.CreateScreenShot = !rule.NoScreenShot && rules.ScreenShotDepth > 0;
  outcome.SuspendThreads = !rule.NoSuspend && rules.SuspendThreads;
  outcome.CallHandlers = !rule.NoHandlers;
  outcome.ShowSetting = rule.ShowSetting;
  outcome.Assistant = rule.Assistant;
  return outcome;
}

}  // namespace palvetta
