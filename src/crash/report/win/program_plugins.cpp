/*
 * Registers the "hardware", "processes" and "modules" report plug-ins, each with its caption and
 * text function, and removes them again by the same three names.
 */
#include "crash/report/win/program_plugins.h"

#include "crash/report/report_plugins.h"

namespace palvetta {

void AddProgramPlugins() {
  AddBugReportPlugin(u"hardware", u"list of installed hardware", &HardwarePluginText, true);
  AddBugReportPlugin(u"processes", u"list of running processes", &ProcessesPluginText, true);
  AddBugReportPlugin(u"modules", u"list of loaded modules", &ModulesPluginText, true);
}

void RemoveProgramPlugins() {
  RemoveBugReportPlugin(u"hardware");
  RemoveBugReportPlugin(u"processes");
  RemoveBugReportPlugin(u"modules");
}

}  // namespace palvetta
