/*
 * Makes the editor dialogs through the given factory on the first edit, then hands each edit to
 * them.
 */
#include "editors/win/item_editors_on_demand.h"

namespace palvetta {

bool TItemEditorsOnDemand::Edit(TCustomProjectItem& item, HWND owner, int helpContext) {
  if (!FEditors) FEditors = FMake();
  return FEditors->Execute(item, owner, helpContext);
}

}  // namespace palvetta
