#pragma once
// A check box; its value is whether it is checked.

#include "gui/win/controls/dialog_control.h"

namespace palvetta {

class TCheckBoxControl : public TDialogControl {
 public:
  TCheckBoxControl(const TLayoutNode& node, const TControlSite& site);

  // Runs the click handler when the state changes.
  void SetChecked(bool checked);
  bool Checked() const;

  void Fill(const TEditorValues& values) override;
  void Read(TEditorValues& values) const override;
  bool TakesInput() const override { return true; }

 protected:
  // For buttons of other styles that hold a check state.
  TCheckBoxControl(const TLayoutNode& node, const TControlSite& site, DWORD style);

 private:
  // Puts the state on the button: a radio button's group keeps one choice.
  virtual void ApplyCheck(bool checked);
};

}  // namespace palvetta
