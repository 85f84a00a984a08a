#pragma once
// Which of the settings' exception filters applies to an exception, and what it switches
// for it: two filters name exception classes (a class matches its descendants too), the
// general rule takes every exception neither names.

#include <cstdint>
#include <string>
#include <typeinfo>

#include "crash/settings/settings_table.h"

namespace palvetta {

class ISWModuleSettings;

struct TFilterRule {
  std::u16string Classes;  // comma-separated class names; the general rule has none
  bool NoBugReport = false;
  bool NoScreenShot = false;
  bool NoSuspend = false;
  bool NoHandlers = false;
  TSWShowSetting ShowSetting = ssFullBox;
  std::u16string Assistant;
};

struct TFilterRules {
  TFilterRule First;
  TFilterRule Second;
  TFilterRule General;
  int32_t ScreenShotDepth = 0;
  bool SuspendThreads = false;
};

// The switches an exception object starts with.
struct TFilterOutcome {
  bool CreateBugReport = true;
  bool CreateScreenShot = false;
  bool SuspendThreads = false;
  bool CallHandlers = true;
  TSWShowSetting ShowSetting = ssFullBox;
  std::u16string Assistant;
};

TFilterRules FilterRulesOf(ISWModuleSettings& settings);

// Whether the list names the type's class or one of its ancestors; blanks around an entry
// do not count, empty entries match nothing.
bool ClassListNames(std::u16string_view classes, const std::type_info* type);

// The first filter naming the exception's class applies, else the general rule. type is
// the exception object's type (the class standing for an OS exception's code), nullptr
// when none is known: then only the general rule can apply.
TFilterOutcome ApplyExceptionFilters(const TFilterRules& rules, const std::type_info* type);

}  // namespace palvetta
