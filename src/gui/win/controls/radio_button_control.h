#pragma once
// A radio button. The radio buttons of one container form a group that holds one choice
// however a button gets checked: a click, the arrow keys or the program. Windows' own
// radio logic is not used: it groups by window order up to the next control that starts
// a group, and the editors put fields between the buttons of a group.

#include <vector>

#include "gui/win/controls/check_box_control.h"

namespace palvetta {

class TRadioButtonControl;

// Of its buttons at most one is checked, and one is a tab stop: the checked one, else
// the first, so that Tab enters the group at its choice and leaves it in one step.
class TRadioGroup {
 public:
  void Join(TRadioButtonControl& button);
  // Gives the button the state; checking it clears the others.
  void Apply(const TRadioButtonControl& button, bool checked) const;
  // The button an arrow key moves to from the given one: the next (step 1) or previous
  // (step -1) that is shown and enabled, round from either end.
  TRadioButtonControl& Neighbour(const TRadioButtonControl& from, int step) const;

 private:
  void PlaceTabStop() const;

  std::vector<TRadioButtonControl*> FButtons;
};

class TRadioButtonControl : public TCheckBoxControl {
 public:
  // Joins the site's radio group.
  TRadioButtonControl(const TLayoutNode& node, const TControlSite& site);

  // A click checks the button (Windows leaves a plain radio button as it is).
  void ClickedByUser() override;
  // The arrow keys move the choice within the group.
  bool PreTranslate(const MSG& message) override;

 private:
  void ApplyCheck(bool checked) override;
  // Checked from the keyboard: the focus follows and the click handler runs.
  void ChooseByKey();

  std::shared_ptr<TRadioGroup> FGroup;
};

}  // namespace palvetta
