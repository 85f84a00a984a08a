// The modules plug-in: every module mapped into this process, in address order, with its
// version.

#include <vector>

#include "crash/process/win/process_facts.h"
#include "crash/report/module_table.h"
#include "crash/report/win/program_plugins.h"
#include "system/win/system_info.h"

namespace palvetta {

std::u16string ModulesPluginText() {
  const TDAModule modules = ListLoadedModules();
  std::vector<TModuleRow> rows;
  rows.reserve(modules.size());
  for (const TModule& module : modules) {
    TModuleRow row;
    row.Handle = reinterpret_cast<uintptr_t>(module.handle);
    row.Path = ToLongPathW(module.path);
    row.Version = GetFileVersionText(module.path);
    rows.push_back(std::move(row));
  }
  return ModuleTableText(rows);
}

}  // namespace palvetta
