/*
 * Wraps a Windows BUTTON as a check box whose state lives in the button itself; Fill and Read move
 * that state between the editor values and the window under the control's name, and subclasses
 * redirect ApplyCheck.
 */
#include "gui/win/controls/check_box_control.h"

namespace palvetta {

TCheckBoxControl::TCheckBoxControl(const TLayoutNode& node, const TControlSite& site)
    : TCheckBoxControl(node, site, kInputStyle | BS_AUTOCHECKBOX) {}

TCheckBoxControl::TCheckBoxControl(const TLayoutNode& node, const TControlSite& site,
                                   DWORD style)
    : TDialogControl(node, site, {.ClassName = L"BUTTON", .Style = style, .Text = node.Text}) {}

void TCheckBoxControl::SetChecked(bool checked) {
  // An unchanged state runs no click handler, so filling a box with the value it already shows
  // stays silent.
  if (Checked() == checked) return;
  ApplyCheck(checked);
  NotifyClicked();
}

void TCheckBoxControl::ApplyCheck(bool checked) {
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TCheckBoxControl::Checked() const {
  return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBoxControl::Fill(const TEditorValues& values) {
  if (values.Has(Name())) SetChecked(values.Checked(Name()));
}

void TCheckBoxControl::Read(TEditorValues& values) const { values.SetChecked(Name(), Checked()); }

}  // namespace palvetta
