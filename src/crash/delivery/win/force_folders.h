#pragma once
// Making the folders a file is to be written into.

#include <string_view>

namespace palvetta {

// Makes sure the folder of the path (the part before its last backslash) exists,
// creating it and any missing folder above it. True when it exists afterwards; false for
// a path without a backslash.
bool ForceFolders(std::u16string_view path);

}  // namespace palvetta
