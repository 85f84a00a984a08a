/*
 * Keeps each radio group's single choice and its one tab stop in code. Every button joins the
 * shared group on construction, every check goes through the group, and the arrow keys move to the
 * next usable neighbour. The BS_RADIOBUTTON style leaves all checking to this code.
 */
#include "gui/win/controls/radio_button_control.h"

#include <algorithm>

namespace palvetta {

void TRadioGroup::Join(TRadioButtonControl& button) {
  FButtons.push_back(&button);
  PlaceTabStop();
}

void TRadioGroup::Apply(const TRadioButtonControl& button, bool checked) const {
  for (const TRadioButtonControl* member : FButtons) {
    // Unchecking touches only the given button; checking visits every member, setting the given
    // one and clearing the rest.
    if (member != &button && !checked) continue;
    const bool on = member == &button && checked;
    SendMessageW(member->Handle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  PlaceTabStop();
}

TRadioButtonControl& TRadioGroup::Neighbour(const TRadioButtonControl& from, int step) const {
  const auto count = static_cast<int>(FButtons.size());
  const int start =
      static_cast<int>(std::find(FButtons.begin(), FButtons.end(), &from) - FButtons.begin());
  for (int i = 1; i < count; ++i) {
    // The double modulo keeps the index in range going backwards: from index 0 with step -1 in a
    // group of 3, (0 - 1) % 3 is -1, and (-1 + 3) % 3 gives 2.
    TRadioButtonControl* candidate = FButtons[((start + step * i) % count + count) % count];
    const HWND handle = candidate->Handle();
    if (IsWindowVisible(handle) && IsWindowEnabled(handle)) return *candidate;
  }
  // When no other button is shown and enabled, the arrow key stays on the starting button.
  return *FButtons[start];
}

void TRadioGroup::PlaceTabStop() const {
  const auto checked = std::find_if(FButtons.begin(), FButtons.end(),
                                    [](const TRadioButtonControl* b) { return b->Checked(); });
  // With nothing checked, the first button holds the tab stop.
  const TRadioButtonControl* stop = checked != FButtons.end() ? *checked : FButtons.front();
  for (const TRadioButtonControl* member : FButtons) {
    const LONG_PTR style = GetWindowLongPtrW(member->Handle(), GWL_STYLE);
    const LONG_PTR wanted = member == stop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
    if (wanted != style) SetWindowLongPtrW(member->Handle(), GWL_STYLE, wanted);
  }
}

TRadioButtonControl::TRadioButtonControl(const TLayoutNode& node, const TControlSite& site)
    : TCheckBoxControl(node, site, WS_GROUP | BS_RADIOBUTTON), FGroup(site.RadioGroup) {
  FGroup->Join(*this);
}

void TRadioButtonControl::ApplyCheck(bool checked) { FGroup->Apply(*this, checked); }

void TRadioButtonControl::ClickedByUser() { ApplyCheck(true); }

bool TRadioButtonControl::PreTranslate(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.hwnd != Handle()) return false;
  int step = 0;
  switch (message.wParam) {
    case VK_UP:
    case VK_LEFT:
      step = -1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      step = 1;
      break;
    default:
      return false;
  }
  TRadioButtonControl& next = FGroup->Neighbour(*this, step);
  // The key is used even when there is nowhere to move, so the dialog does not act on it.
  if (&next != this) next.ChooseByKey();
  return true;
}

void TRadioButtonControl::ChooseByKey() {
  // Checked before it takes the focus: a radio button that gets the focus unchecked
  // reports a click of its own.
  ApplyCheck(true);
  SetFocus(Handle());
  NotifyClicked();
}

}  // namespace palvetta
