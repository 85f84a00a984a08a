// The plug-in list: which plug-ins a report takes from the Plugins setting and in which
// order, and removal by exact name. (Their texts are asked for by the Windows tests, with
// a real exception.)
#include "crash/report/report_plugins.h"

#include <gtest/gtest.h>

#include "support/ascii_text.h"

namespace palvetta {
namespace {

std::u16string Modules() { return u"module list"; }
std::u16string Shadowed() { return u"never asked"; }
std::string Line() { return "a line"; }

// Names of the plug-ins the setting selects.
std::vector<std::string> Selected(std::u16string_view setting, bool ownSection) {
  std::vector<std::string> names;
  for (const TBugReportPlugin& plugin : PluginsOfSetting(setting, ownSection)) names.push_back(Narrow(plugin.Name));
  return names;
}

class ReportPlugins : public testing::Test {
 protected:
  ~ReportPlugins() override {
    for (const char16_t* name : {u"modules", u"line", u"Processes"}) RemoveBugReportPlugin(name);
  }
};

TEST_F(ReportPlugins, TheSettingChoosesWhichAndInWhatOrder) {
  AddBugReportPlugin(u"modules", u"list of loaded modules", &Modules, true);
  AddBugReportPlugin(u"line", u"a header line", &Line, false);
  AddBugReportPlugin(u"Processes", u"sections", &Modules, true);
  // A second entry of a name is never reached: the first one of the name decides.
  AddBugReportPlugin(u"LINE", u"shadowed", &Shadowed, true);
  const struct {
    const char16_t* Setting;
    bool OwnSection;
    std::vector<std::string> Names;
  } cases[] = {
      {u"modules|processes|hardware", true, {"modules", "Processes"}},
      {u"PROCESSES|Modules", true, {"Processes", "modules"}},
      {u"line|modules", false, {"line"}},
      {u"line", true, {}},
      {u"|modules||", true, {"modules"}},
      {u"modules processes", true, {}},
      {u"", true, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Selected(c.Setting, c.OwnSection), c.Names) << Narrow(c.Setting);
  RemoveBugReportPlugin(u"LINE");
}

TEST_F(ReportPlugins, RemovalComparesTheNameExactlyAndTakesTheFirstEntry) {
  AddBugReportPlugin(u"modules", u"first", &Modules, true);
  AddBugReportPlugin(u"modules", u"second", &Modules, true);
  RemoveBugReportPlugin(u"Modules");
  ASSERT_EQ(PluginsOfSetting(u"modules", true).size(), 1u);
  EXPECT_EQ(PluginsOfSetting(u"modules", true)[0].Description, u"first");
  RemoveBugReportPlugin(u"modules");
  ASSERT_EQ(PluginsOfSetting(u"modules", true).size(), 1u);
  EXPECT_EQ(PluginsOfSetting(u"modules", true)[0].Description, u"second");
  RemoveBugReportPlugin(u"modules");
  EXPECT_TRUE(PluginsOfSetting(u"modules", true).empty());
}

}  // namespace
}  // namespace palvetta
