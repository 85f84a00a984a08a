#include "model/declared_names.h"

#include "base/text.h"

namespace palvetta {
namespace {

// The bit of a role and state; 0 for a role that declares no jump target.
unsigned DeclarerBit(TItemRole role, bool enabled) {
  unsigned bit = 0;
  if (role == TItemRole::irBookmark) bit = 1;
  if (role == TItemRole::irSubroutine) bit = 4;
  return enabled ? bit : bit << 1;
}

}  // namespace

void TDeclaredNames::Add(const TCustomProjectItem& item) {
  const unsigned bit = DeclarerBit(item.Role(), item.Enabled);
  if (bit != 0) FDeclarers[FoldedText(Trim(item.DeclaredName()))] |= bit;
}

bool TDeclaredNames::Declares(TItemRole role, bool enabled, std::string_view name) const {
  const auto found = FDeclarers.find(FoldedText(Trim(name)));
  return found != FDeclarers.end() && (found->second & DeclarerBit(role, enabled)) != 0;
}

}  // namespace palvetta
