#pragma once
// The widths of a report list's columns once each is as wide as its content.

#include <vector>

#include "crash/dialog/report_table.h"

namespace palvetta {

// Gives the room the view has beyond the columns' widths to its widest text column (the
// widest left-aligned one): numbers keep their width, and a path or a function name gets
// the space it may need. Nothing changes when the columns fill the view or more.
void GiveRoomLeftToWidestText(std::vector<int>& widths, const TColumns& columns, int viewWidth);

}  // namespace palvetta
