#pragma once
// The modules plug-in's table: one line per loaded module with its handle, name, version
// and folder. The Windows half walks the address space for the modules.

#include <cstdint>
#include <span>
#include <string>

namespace palvetta {

struct TModuleRow {
  uint64_t Handle = 0;
  std::u16string Path;     // the long full path
  std::u16string Version;  // the file's version text, empty without one
};

// Per module: the handle as 16 lower-case hexadecimal digits, a blank, the name (the
// path's text after its last backslash) and the version each padded with blanks to
// their longest entry plus one, and the folder (ending in a backslash). Lines joined by
// CR LF.
std::u16string ModuleTableText(std::span<const TModuleRow> rows);

}  // namespace palvetta
