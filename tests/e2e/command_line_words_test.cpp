// The stand-ins' own command-line splitter against CommandLineToArgvW, which programs the
// batch files start would use: the same words for lines made to hit every rule, and for
// many lines drawn from the characters the rules turn on.

#include <gtest/gtest.h>
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <random>
#include <string>
#include <vector>

#include "command_line_words.h"

namespace palvetta::e2e {
namespace {

std::vector<std::wstring> SystemWords(const std::wstring& line) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(line.c_str(), &count);
  EXPECT_NE(args, nullptr);
  std::vector<std::wstring> words(args, args + count);
  LocalFree(args);
  return words;
}

TEST(CommandLineWords, SplitsAsCommandLineToArgvW) {
  const std::wstring lines[] = {
      L"prog",
      L"prog ",
      L"prog a b\tc",
      L"\"C:\\Program Files\\x.exe\" a",
      L"\"C:\\a\\\"b c",
      L"\"unclosed program",
      L"C:\\a\\b\"c\" d",
      L"prog \"a b\" \"\" c",
      L"prog a\\\\\"b c\" d",
      L"prog a\\\\\\\"b c",
      L"prog a\\b\\\\ c\\",
      L"prog \"a\"\"b\" c",
      L"prog \"a\"\"\"b c",
      L"prog \"\"\"\" \"\"\"\"\"\" x",
      L"prog a\"\"\"b\" c",
      L"prog \\\"\"\" x",
      L"prog \"a ^& echo INJ>c\" %x% !y!",
      L"prog \"trailing\\\\\"",
      L"prog \t \"",
  };
  for (size_t i = 0; i < std::size(lines); ++i) {
    EXPECT_EQ(CommandLineWords(lines[i]), SystemWords(lines[i])) << "line " << i;
  }
}

TEST(CommandLineWords, SplitsLinesOfQuotesBackslashesAndBlanksAsCommandLineToArgvW) {
  constexpr wchar_t kAlphabet[] = {L'a', L' ', L'\t', L'"', L'\\', L'"', L'\\'};
  std::mt19937 random(20261213);
  std::uniform_int_distribution<size_t> length(1, 16);
  std::uniform_int_distribution<size_t> pick(0, std::size(kAlphabet) - 1);
  for (int i = 0; i < 20000; ++i) {
    std::wstring line;
    for (size_t n = length(random); n > 0; --n) line += kAlphabet[pick(random)];
    const std::vector<std::wstring> expected = SystemWords(line);
    ASSERT_EQ(CommandLineWords(line), expected) << "case " << i;
  }
}

}  // namespace
}  // namespace palvetta::e2e
