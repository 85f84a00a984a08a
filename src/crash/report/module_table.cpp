/*
 * Lays out the module list in two passes: first the widths over all rows, then each row padded to
 * them.
 */
#include "crash/report/module_table.h"

#include <algorithm>

#include "base/hex_digits.h"
#include "base/path_text.h"
#include "base/utf.h"

namespace palvetta {

std::u16string ModuleTableText(std::span<const TModuleRow> rows) {
  size_t nameWidth = 0;
  size_t versionWidth = 0;
  for (const TModuleRow& row : rows) {
    // The extra one keeps a blank between the widest name and the version column.
    nameWidth = std::max(nameWidth, PathFileName(row.Path).size() + 1);
    versionWidth = std::max(versionWidth, row.Version.size() + 1);
  }
  std::u16string text;
  for (const TModuleRow& row : rows) {
    std::u16string name = PathFileName(row.Path);
    name.resize(nameWidth, u' ');
    std::u16string version = row.Version;
    version.resize(versionWidth, u' ');
    text += u"\r\n" + Utf8ToUtf16(HexDigits(row.Handle, 16)) + u" " + name + version + PathFolder(row.Path);
  }
  // No rows give an empty text; otherwise the leading CR LF is dropped.
  return text.empty() ? text : text.substr(2);
}

}  // namespace palvetta
