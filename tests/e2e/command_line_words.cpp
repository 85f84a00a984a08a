/*
 * Splits a command line into words in one left-to-right pass. The program name is read first under
 * its own simpler rule, then the arguments. For the arguments, a quote state and a running count
 * of backslashes decide what each quote does.
 */
#include "command_line_words.h"

namespace palvetta::e2e {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<std::wstring> CommandLineWords(std::wstring_view line) {
  std::vector<std::wstring> words;
  if (line.empty()) return words;

  size_t at = 0;
  std::wstring& program = words.emplace_back();
  if (line[0] == L'"') {
    for (at = 1; at < line.size() && line[at] != L'"'; ++at) program += line[at];
    if (at < line.size()) ++at;  // the closing quote
  } else {
    for (; at < line.size() && !IsBlank(line[at]); ++at) program += line[at];
  }
  while (at < line.size() && IsBlank(line[at])) ++at;
  if (at == line.size()) return words;

  std::wstring* word = &words.emplace_back();
  int quotes = 0;  // 1 inside a quoted part
  size_t backslashes = 0;
  while (at < line.size()) {
    const wchar_t c = line[at];
    if (IsBlank(c) && quotes == 0) {
      while (at < line.size() && IsBlank(line[at])) ++at;
      // Blanks at the end of the line add no empty word.
      if (at < line.size()) word = &words.emplace_back();
      backslashes = 0;
    } else if (c == L'\\') {
      *word += c;
      ++backslashes;
      ++at;
    } else if (c == L'"') {
      // Backslashes were appended as they came, and (b+1)/2 of them are removed here. With b = 2
      // one stays and the quote toggles; with b = 3 one stays and the quote is literal.
      word->resize(word->size() - (backslashes + 1) / 2);
      if (backslashes % 2 == 0) {
        ++quotes;
      } else {
        *word += L'"';
      }
      backslashes = 0;
      // quotes counts the opening quote and the run after it, so every third quote in a row is
      // literal and the count starts again; a run that ends at two has closed the quoted part.
      for (++at; at < line.size() && line[at] == L'"'; ++at) {
        if (++quotes == 3) {
          *word += L'"';
          quotes = 0;
        }
      }
      if (quotes == 2) quotes = 0;
    } else {
      *word += c;
      backslashes = 0;
      ++at;
    }
  }
  return words;
}

}  // namespace palvetta::e2e
