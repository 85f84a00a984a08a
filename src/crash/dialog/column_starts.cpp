/*
 * Finds column boundaries by testing each position of the longest line against every other line.
 * It blanks each separator that holds in the text itself, which the caller reads back, and keeps
 * the last position of each run as the boundary.
 */
#include "crash/dialog/column_starts.h"

#include "crash/dialog/table_text.h"

namespace palvetta {

namespace {

bool IsSeparatorCandidate(std::u16string_view line, size_t column) {
  const char16_t c = line[column];
  return c == u' ' || c == u'=' || c == u'|' || (c == u':' && line[column + 1] == u' ');
}

}  // namespace

std::vector<int> FindColumnStarts(std::u16string& text, bool repeatRule) {
  const std::vector<TTextLine> lines = LineTable(text);
  size_t longest = 0;
  int filled = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Strict comparison: among equally long lines the first is the longest.
    if (lines[i].Len > lines[longest].Len) longest = i;
    if (lines[i].Len > 0) ++filled;
  }
  const int longestLen = lines[longest].Len;
  // A writable reference into text, used to blank holding separators in place.
  const auto at = [&](size_t line, int column) -> char16_t& { return text[lines[line].Start + column]; };

  std::vector<bool> holding(longestLen > 0 ? longestLen : 0, false);
  // Position 0 and the last two positions are skipped, which also keeps the look at column + 1 in
  // IsSeparatorCandidate inside the line.
  for (int column = 1; column <= longestLen - 2; ++column) {
    const std::u16string_view longLine(text.data() + lines[longest].Start, longestLen);
    if (!IsSeparatorCandidate(longLine, column)) continue;
    const char16_t separator = longLine[column];
    bool holds = true;
    int significant = 0;
    for (size_t i = 0; i < lines.size() && holds; ++i) {
      if (i == longest || lines[i].Len <= column) continue;
      if (at(i, column) != separator) {
        holds = false;
      } else if (separator != u' ' || (column + 1 < lines[i].Len && at(i, column + 1) != u' ')) {
        ++significant;
      }
    }
    // Under the repeat rule, a position that is significant in fewer than two lines does not hold.
    if (holds && repeatRule && filled > 1 && significant < 2) holds = false;
    if (!holds) continue;
    holding[column] = true;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].Len > column) at(i, column) = u' ';
    }
  }

  std::vector<int> boundaries;
  for (int column = 1; column < static_cast<int>(holding.size()); ++column) {
    // For example, holding positions 10, 11 and 12 give the single boundary 12.
    const bool runEnds = column + 1 == static_cast<int>(holding.size()) || !holding[column + 1];
    if (holding[column] && runEnds) boundaries.push_back(column);
  }
  return boundaries;
}

}  // namespace palvetta
