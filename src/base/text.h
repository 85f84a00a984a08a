#pragma once
// Text helpers shared by the model and the items. Text is UTF-8 throughout.

#include <string>
#include <string_view>
#include <vector>

#include "base/line_extents.h"

namespace palvetta {

using TStrings = std::vector<std::string>;

// Characters of code 32 and below count as white space, as everywhere in batch text.
bool IsWhiteSpace(char c);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);
// The same parts of the text where it stands, for callers that only look at them or
// append them elsewhere.
std::string_view TrimmedRight(std::string_view text);
std::string_view Trimmed(std::string_view text);
bool IsBlank(std::string_view text);

// Splits at CR, LF and CRLF. A final line break ends the last line and adds no empty
// one; an empty text has no lines.
TStrings SplitLines(std::string_view text);
// Calls visit(line) with each line of SplitLines, where it stands in the text.
template <class TVisit>
void ForEachLine(std::string_view text, TVisit&& visit) {
  ForEachLineExtent(text, [&](const TLineExtent& line) {
    if (!line.EmptyTail) visit(text.substr(line.Start, line.Length));
  });
}
// The lines joined by the separator, with no separator after the last.
std::string JoinWith(const TStrings& lines, std::string_view separator);
// Lines joined by CRLF, written straight into one text: NewLine() puts the CRLF before
// every line but the first and gives the text to append the line to.
class TJoinedLines {
 public:
  std::string& NewLine() {
    if (FCount++ > 0) FText += "\r\n";
    return FText;
  }
  // The text without its trailing white space; the lines are empty afterwards.
  std::string TakeTrimmedRight() {
    FText.resize(TrimmedRight(FText).size());
    FCount = 0;
    return std::move(FText);
  }

 private:
  std::string FText;
  size_t FCount = 0;
};
// Every line followed by CRLF: the text of a line list.
std::string LinesText(const TStrings& lines);
// Every CR, LF or CRLF replaced by the given text.
std::string ReplaceLineBreaks(std::string_view text, std::string_view replacement);

// Exact, case-sensitive replacement of every occurrence.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Comparisons that fold only the ASCII letters.
std::string UpperAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
bool StartsWithAscii(std::string_view text, std::string_view prefix);  // ignoring case

// Comparisons that fold letters the way cmd.exe treats variable names: ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic.
bool ContainsIgnoreCase(std::string_view text, std::string_view pattern);
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to);
bool SameTextIgnoreCase(std::string_view a, std::string_view b);
// The text folded as SameTextIgnoreCase folds it: two texts are the same ignoring case
// exactly when their folded texts are equal, which makes it a key for lookups by name.
std::string FoldedText(std::string_view text);

std::string IntToStr(long long value);

}  // namespace palvetta
