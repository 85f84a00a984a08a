#include "crash/assistant/wz_layout.h"

#include <algorithm>

namespace palvetta {
namespace {

// An invisible button counts as 8 pixels narrower than nothing, which cancels the gap
// the page keeps beside it.
int RoomOf(const TWzButton& button) { return button.FInvisible ? -8 : button.FRect.Width(); }

bool IsHeadLabel(const TWzItem& item) {
  return item.Kind() == ikLabel && static_cast<const TWzLabel&>(item).IsHead();
}

}  // namespace

int PageButtonWidth(int captionWidth, bool noOwnerDraw) {
  return std::max(captionWidth + 20, noOwnerDraw ? 75 : 85);
}

int PageButtonHeight(bool noOwnerDraw) { return noOwnerDraw ? 23 : 32; }

int GapAfter(const std::vector<std::shared_ptr<TWzItem>>& items, size_t index) {
  const TWzItem& item = *items[index];
  if (item.FSpacing != 0) return item.FSpacing;
  if (index + 1 >= items.size()) return 0;
  if (IsHeadLabel(item)) return 4;
  const TWzItem& next = *items[index + 1];
  if (next.Kind() == item.Kind()) {
    switch (item.Kind()) {
      case ikButton: return 4;
      case ikEdit: return 6;
      default: return 8;
    }
  }
  const bool previousIsHead = index > 3 && IsHeadLabel(*items[index - 1]);
  const bool afterNextSameKind = index + 2 < items.size() && items[index + 2]->Kind() == item.Kind();
  if (IsHeadLabel(next) && previousIsHead && afterNextSameKind) return 8;
  return 12;
}

int PageWidth(const TWzPageModel& page, int messageWidth, int steps) {
  const int buttons = RoomOf(page.PageButton(pbContinue)) + RoomOf(page.PageButton(pbSkip)) +
                      RoomOf(page.PageButton(pbCancel)) + 32;
  return std::max({buttons, 315, page.MinWidth, messageWidth + steps * 19 + 36});
}

void PlacePageButtons(TWzPageModel& page, int width, int height) {
  TWzButton& next = page.PageButton(pbContinue);
  TWzButton& skip = page.PageButton(pbSkip);
  TWzButton& cancel = page.PageButton(pbCancel);
  auto put = [height](TWzButton& button, int x) {
    const int w = button.FRect.Width();
    const int h = button.FRect.Height();
    button.FRect = {x, height - h - 9, x + w, height - 9};
  };
  put(cancel, width - cancel.FRect.Width() - 8);
  if (next.FNoOwnerDraw && cancel.FNoOwnerDraw && skip.FInvisible) {
    put(next, cancel.FRect.Left - 8 - next.FRect.Width());
    put(skip, next.FRect.Right + 8);
  } else {
    put(next, 8);
    put(skip, next.FRect.Right + 8);
  }
}

void ApplyContinueRule(TWzPageModel& page) {
  bool allowed = true;
  for (size_t i = 3; i < page.Items.size(); ++i) allowed = allowed && page.Items[i]->AllowsContinue();
  page.PageButton(pbContinue).FForceDisabled = !allowed;
}

}  // namespace palvetta
