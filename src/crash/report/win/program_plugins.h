#pragma once
// The report plug-ins this program carries, each filling a section of its own: "hardware"
// (the present devices by class), "processes" (the running processes) and "modules" (the
// modules loaded in this process). Their texts are made fresh for every report, on the
// thread that completes it.

#include <string>

namespace palvetta {

std::u16string HardwarePluginText();
std::u16string ProcessesPluginText();
std::u16string ModulesPluginText();

// Adds the three to the plug-in list at the reporter's start-up, and takes them out by
// name at its end.
void AddProgramPlugins();
void RemoveProgramPlugins();

}  // namespace palvetta
