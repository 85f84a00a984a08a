#pragma once
// Where the columns of a report part's text are: the character columns at which every
// line that reaches them holds the same separator.

#include <string>
#include <vector>

namespace palvetta {

// The boundaries of the text's columns, 0-based character positions, ascending. A
// candidate is a character of the longest line (not its first or its last two) that is a
// blank, "=", "|", or ":" followed by a blank; it holds when every other line reaching
// that position has the same character there (lines beginning with ">>" reach none).
// With repeatRule and more than one non-empty line it must also be significant in at
// least two other lines: not a blank, or a blank followed by a non-blank. In every line
// a holding separator becomes a blank; of each run of adjacent holding positions the
// last is the boundary.
std::vector<int> FindColumnStarts(std::u16string& text, bool repeatRule);

}  // namespace palvetta
