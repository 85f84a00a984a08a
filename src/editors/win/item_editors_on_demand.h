#pragma once
// The item editor dialogs, made when an item is first edited: building every family's
// dialog descriptions takes a while, which the program's start need not wait for.

#include <functional>
#include <memory>

#include "editors/win/item_editing.h"
#include "editors/win/item_editor_dialogs.h"

namespace palvetta {

class TItemEditorsOnDemand : public IItemEditing {
 public:
  using TMake = std::function<std::unique_ptr<TItemEditorDialogs>()>;
  explicit TItemEditorsOnDemand(TMake make) : FMake(std::move(make)) {}

  bool Edit(TCustomProjectItem& item, HWND owner, int helpContext) override;
  // nullptr until the first edit.
  TItemEditorDialogs* Made() const { return FEditors.get(); }

 private:
  TMake FMake;
  std::unique_ptr<TItemEditorDialogs> FEditors;
};

}  // namespace palvetta
