#pragma once
// The measures of an assistant's page that do not depend on the screen: the gap below
// each item, the page's width, where its three buttons go, and the Continue rule.

#include <vector>

#include "crash/assistant/wz_page_reader.h"

namespace palvetta {

// The width of a page button for its caption's width: owner-drawn ones are wider.
int PageButtonWidth(int captionWidth, bool noOwnerDraw);
int PageButtonHeight(bool noOwnerDraw);

// The gap below items[index] (an item from index 3 on) before the next one.
int GapAfter(const std::vector<std::shared_ptr<TWzItem>>& items, size_t index);

// The page's client width from its page buttons' widths (invisible ones take no room),
// its minimum width, the width of its message and its number of steps.
int PageWidth(const TWzPageModel& page, int messageWidth, int steps);

// Sets the page buttons' rectangles (their widths and heights already set) for a page of
// that client size.
void PlacePageButtons(TWzPageModel& page, int width, int height);

// Holds Continue back while an item from index 3 on does not allow continuing.
void ApplyContinueRule(TWzPageModel& page);

}  // namespace palvetta
