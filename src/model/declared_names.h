#pragma once
// The names that a project's bookmarks and subroutines declare, found in one pass, so
// that an item that goes to one by name asks a table instead of looking through the
// project for each name. Blanks around a name are no part of it, and names are the same
// ignoring case, as cmd.exe finds labels.

#include <string>
#include <string_view>
#include <unordered_map>

#include "model/custom_project_item.h"

namespace palvetta {

class TDeclaredNames {
 public:
  // Notes the name of a bookmark or subroutine, enabled or not; other items declare none.
  void Add(const TCustomProjectItem& item);
  // Whether a bookmark or a subroutine (by role) in that state declares the name.
  bool Declares(TItemRole role, bool enabled, std::string_view name) const;

 private:
  // By folded name: one bit for each role and state that declares it.
  std::unordered_map<std::string, unsigned> FDeclarers;
};

}  // namespace palvetta
