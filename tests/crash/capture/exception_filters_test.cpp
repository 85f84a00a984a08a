/*
 * Tests how exception filters choose a rule for a thrown class, given its type_info: the First
 * filter, then the Second, then General. A filter lists class names separated by commas, and an
 * entry matches when, trimmed of blanks, it equals the class's own name or an ancestor's. The
 * chosen rule gives the assistant and show setting and switches the bug report, screenshot, thread
 * suspension and handlers. Screenshot and suspension also depend on the global screenshot depth
 * and SuspendThreads setting.
 */
#include "crash/capture/exception_filters.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "crash/process/os_exceptions.h"

// Exception classes of a database layer, declared outside any namespace so that their
// names are matched as they stand.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// EDBEditError derives from EDatabaseError, so a filter naming only EDBEditError must not match a
// plain EDatabaseError.
class EDBEditError : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

namespace palvetta {
namespace {

// Every rule distinguishable by its show setting and assistant.
TFilterRules ShippedLikeRules() {
  TFilterRules rules;
  // The four flags set true here give an outcome with bug report, screenshot, suspension and
  // handlers all off for matching classes, as the later outcome checks show.
  rules.First = {u"EDBEditError", true, true, true, true, ssSimpleBox, u"first"};
  // The blanks around each entry are trimmed before names are compared.
  rules.Second = {u" std::logic_error , EExternal", false, false, false, false, ssDetailBox, u"second"};
  // An empty class list names nothing, so General applies only when neither filter matches,
  // including when no type is known.
  rules.General = {u"", false, false, false, false, ssFullBox, u"general"};
  // A nonzero depth and SuspendThreads true let the rule's screenshot and suspension through. Zero
  // and false turn them off whatever the rule says.
  rules.ScreenShotDepth = 24;
  rules.SuspendThreads = true;
  return rules;
}

TEST(ExceptionFiltersTest, TheFirstFilterNamingTheClassOrAnAncestorApplies) {
  struct TCase {
    const char* Label;
    const std::type_info* Type;
    std::u16string Assistant;
  };
  const TCase cases[] = {
      {"first filter names the class", &typeid(EDBEditError), u"first"},
      {"second filter, entry with blanks", &typeid(std::logic_error), u"second"},
      {"second filter names an ancestor", &typeid(std::out_of_range), u"second"},
      {"an OS exception's class by its ancestor", &typeid(EAccessViolation), u"second"},
      {"the ancestor of a named class is not named", &typeid(EDatabaseError), u"general"},
      {"a class no filter names", &typeid(std::runtime_error), u"general"},
      {"no type known", nullptr, u"general"},
  };
  const TFilterRules rules = ShippedLikeRules();
  for (const TCase& c : cases) {
    EXPECT_EQ(ApplyExceptionFilters(rules, c.Type).Assistant, c.Assistant) << c.Label;
  }
}

TEST(ExceptionFiltersTest, TheFirstFilterWinsWhenBothNameTheClass) {
  TFilterRules rules = ShippedLikeRules();
  // Both filters now name the class. The First filter's simple box shows that it is tried first.
  rules.Second.Classes = u"EDBEditError";
  EXPECT_EQ(ApplyExceptionFilters(rules, &typeid(EDBEditError)).ShowSetting, ssSimpleBox);
}

TEST(ExceptionFiltersTest, EmptyEntriesAndPartsOfNamesMatchNothing) {
  struct TCase {
    std::u16string Classes;
    bool Names;
  };
  // An entry must equal a whole name: empty entries and prefixes or extensions of a name match
  // nothing. Trailing commas and tabs around a name still match.
  const TCase cases[] = {
      {u"", false},           {u",,", false},          {u" , ", false},
      {u"EDBEdit", false},    {u"EDBEditErrorX", false}, {u"x,EDBEditError", true},
      {u"EDBEditError,", true}, {u"\tEDBEditError\t", true},
  };
  for (const TCase& c : cases) {
    // Narrows each char16_t to char for the failure message, which is enough for these ASCII
    // lists.
    EXPECT_EQ(ClassListNames(c.Classes, &typeid(EDBEditError)), c.Names) << std::string(c.Classes.begin(), c.Classes.end());
  }
}

TEST(ExceptionFiltersTest, TheRuleSwitchesTheObject) {
  const TFilterRules rules = ShippedLikeRules();
  const TFilterOutcome edit = ApplyExceptionFilters(rules, &typeid(EDBEditError));
  EXPECT_FALSE(edit.CreateBugReport);
  EXPECT_FALSE(edit.CreateScreenShot);
  EXPECT_FALSE(edit.SuspendThreads);
  EXPECT_FALSE(edit.CallHandlers);
  EXPECT_EQ(edit.ShowSetting, ssSimpleBox);

  const TFilterOutcome other = ApplyExceptionFilters(rules, &typeid(std::runtime_error));
  EXPECT_TRUE(other.CreateBugReport);
  EXPECT_TRUE(other.CreateScreenShot);
  EXPECT_TRUE(other.SuspendThreads);
  EXPECT_TRUE(other.CallHandlers);
  EXPECT_EQ(other.ShowSetting, ssFullBox);
}

TEST(ExceptionFiltersTest, ScreenshotAndSuspendNeedTheirSettingsEvenWhenTheRuleAllows) {
  TFilterRules rules = ShippedLikeRules();
  rules.ScreenShotDepth = 0;
  rules.SuspendThreads = false;
  // runtime_error falls to General, whose flags allow everything. Yet a depth of 0 and
  // SuspendThreads false still turn off the screenshot and suspension, while the bug report stays
  // on.
  const TFilterOutcome outcome = ApplyExceptionFilters(rules, &typeid(std::runtime_error));
  EXPECT_FALSE(outcome.CreateScreenShot);
  EXPECT_FALSE(outcome.SuspendThreads);
  EXPECT_TRUE(outcome.CreateBugReport);
}

}  // namespace
}  // namespace palvetta
