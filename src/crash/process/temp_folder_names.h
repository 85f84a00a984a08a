#pragma once
// Names of the reports' temporary folders: one per process ("<program>.Stackward$<pid>",
// the id in lower-case hexadecimal), so that a process never deletes files that another
// instance's report still uses, and a start-up can tell which folders were left by
// processes that have ended.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace palvetta {

std::u16string ReportTempFolderLeaf(std::u16string_view programStem, uint32_t processId);

// The process a folder name of that form belongs to; nothing for any other name.
std::optional<uint32_t> ReportTempFolderOwner(std::u16string_view leaf, std::u16string_view programStem);

}  // namespace palvetta
