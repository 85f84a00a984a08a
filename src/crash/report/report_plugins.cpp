/*
 * Keeps the process-wide plug-in list in a function-local static. Four overloads fill it, each
 * setting its own text slot. The list is read when a report picks its plug-ins by the Plugins
 * setting and asks each for its text.
 */
#include "crash/report/report_plugins.h"

#include "base/code_page.h"
#include "base/delimited_list.h"
#include "base/text_search.h"
#include "base/utf.h"

namespace palvetta {

namespace {

std::vector<TBugReportPlugin>& Plugins() {
  // Built on first use, so an addition from another unit's static start-up does not depend on
  // initialisation order.
  static std::vector<TBugReportPlugin> plugins;
  return plugins;
}

TBugReportPlugin& Added(std::u16string_view name, std::u16string_view description, bool ownSection) {
  // The reference points into the vector and holds only until the next addition moves the
  // elements.
  TBugReportPlugin& plugin = Plugins().emplace_back();
  plugin.Name = name;
  plugin.Description = description;
  plugin.OwnSection = ownSection;
  return plugin;
}

// The 8-bit text is decoded by the system's code page into UTF-8, then converted to UTF-16.
std::u16string FromSystemCodePage(const std::string& text) {
  return Utf8ToUtf16(SystemCodePage().ToUtf8(text));
}

}  // namespace

void AddBugReportPlugin(std::u16string_view name, std::u16string_view description, TBugReportPluginW text,
                        bool ownSection) {
  Added(name, description, ownSection).TextW = text;
}

void AddBugReportPlugin(std::u16string_view name, std::u16string_view description, TBugReportPluginA text,
                        bool ownSection) {
  Added(name, description, ownSection).TextA = text;
}

void AddBugReportPlugin(std::u16string_view name, std::u16string_view description, TBugReportPluginExW text,
                        bool ownSection) {
  Added(name, description, ownSection).TextExW = text;
}

void AddBugReportPlugin(std::u16string_view name, std::u16string_view description, TBugReportPluginExA text,
                        bool ownSection) {
  Added(name, description, ownSection).TextExA = text;
}

void RemoveBugReportPlugin(std::u16string_view name) {
  std::vector<TBugReportPlugin>& plugins = Plugins();
  for (auto entry = plugins.begin(); entry != plugins.end(); ++entry) {
    if (entry->Name == name) {
      // Returning right after erase keeps the invalidated iterator from being used again.
      plugins.erase(entry);
      return;
    }
  }
}

std::vector<TBugReportPlugin> PluginsOfSetting(std::u16string_view setting, bool ownSection) {
  std::vector<TBugReportPlugin> used;
  const size_t count = SubStrCount(setting, u'|');
  for (size_t index = 0; index < count; ++index) {
    const std::u16string name = SubStr(setting, index, u'|');
    if (name.empty()) continue;
    for (const TBugReportPlugin& plugin : Plugins()) {
      // The break ends the search at the first matching name even when its flag differs. A later
      // entry of that name with the other flag is never taken.
      if (!SameTextW(plugin.Name, name)) continue;
      // The entries are copied, so a later removal from the list leaves them intact.
      if (plugin.OwnSection == ownSection) used.push_back(plugin);
      break;
    }
  }
  return used;
}

std::u16string PluginText(const TBugReportPlugin& plugin, TISWException& exception) {
  if (plugin.TextA) return FromSystemCodePage(plugin.TextA());
  if (plugin.TextW) return plugin.TextW();
  if (plugin.TextExA) return FromSystemCodePage(plugin.TextExA(exception));
  if (plugin.TextExW) return plugin.TextExW(exception);
  return {};
}

}  // namespace palvetta
