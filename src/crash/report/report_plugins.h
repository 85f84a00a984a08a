#pragma once
// The report's plug-ins: named text producers that the bug report calls while it is
// completed. They live in one process-wide list in the order they were added; the list
// changes only at the reporter's start-up and shut-down, so the report reads it without
// a lock. The setting Plugins names the plug-ins a report uses and their order; a
// plug-in either adds one header line or fills a section of its own.

#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

class TISWException;

// The four forms of a plug-in's text: 8-bit (in the system's code page) or UTF-16, with
// or without the exception the report is made for.
using TBugReportPluginA = std::string (*)();
using TBugReportPluginW = std::u16string (*)();
using TBugReportPluginExA = std::string (*)(TISWException& exception);
using TBugReportPluginExW = std::u16string (*)(TISWException& exception);

// One entry: exactly one of the text slots is set.
struct TBugReportPlugin {
  std::u16string Name;
  std::u16string Description;
  TBugReportPluginA TextA = nullptr;
  TBugReportPluginW TextW = nullptr;
  TBugReportPluginExA TextExA = nullptr;
  TBugReportPluginExW TextExW = nullptr;
  bool OwnSection = false;
};

// Appends an entry; a name that is there already is added once more.
void AddBugReportPlugin(std::u16string_view name, std::u16string_view description, TBugReportPluginW text,
                        bool ownSection);
void AddBugReportPlugin(std::u16string_view name, std::u16string_view description, TBugReportPluginA text,
                        bool ownSection);
void AddBugReportPlugin(std::u16string_view name, std::u16string_view description, TBugReportPluginExW text,
                        bool ownSection);
void AddBugReportPlugin(std::u16string_view name, std::u16string_view description, TBugReportPluginExA text,
                        bool ownSection);
// Removes the first entry of exactly that name (case counts); the later ones move down.
void RemoveBugReportPlugin(std::u16string_view name);

// The plug-ins a report uses, in the order of the Plugins setting ("modules|processes"):
// for each name the first entry of that name ignoring case, taken when its own-section
// flag is ownSection. Names no entry has are passed by.
std::vector<TBugReportPlugin> PluginsOfSetting(std::u16string_view setting, bool ownSection);

// The plug-in's text from its first set slot, in the order 8-bit, UTF-16, 8-bit with the
// exception, UTF-16 with the exception; 8-bit texts are converted. Empty without a slot.
std::u16string PluginText(const TBugReportPlugin& plugin, TISWException& exception);

}  // namespace palvetta
