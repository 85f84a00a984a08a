#include "base/line_extents.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace palvetta {
namespace {

using TExtents = std::vector<std::tuple<std::size_t, std::size_t, bool>>;

// The lines by the callback and by the cursor, which must agree.
template <typename TUnit>
TExtents ExtentsOf(std::basic_string_view<TUnit> text) {
  TExtents byCallback;
  ForEachLineExtent(text, [&](const TLineExtent& line) {
    byCallback.emplace_back(line.Start, line.Length, line.EmptyTail);
  });
  TExtents byCursor;
  TLineCursor<TUnit> cursor(text);
  while (const std::optional<TLineExtent> line = cursor.Next())
    byCursor.emplace_back(line->Start, line->Length, line->EmptyTail);
  EXPECT_FALSE(cursor.Next()) << "a cursor past its last line stays there";
  EXPECT_EQ(byCursor, byCallback);
  return byCallback;
}

std::u16string Widened(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Each case in bytes and in UTF-16 units: the rule must not depend on the unit.
TEST(LineExtents, EveryKindOfLineBreakEndsOneLine) {
  struct Case {
    const char* text;
    TExtents lines;  // start, length, empty tail
  };
  const Case cases[] = {
      {"", {{0, 0, true}}},
      {"ab", {{0, 2, false}}},
      {"a\r\nbc", {{0, 1, false}, {3, 2, false}}},
      {"a\rb", {{0, 1, false}, {2, 1, false}}},
      {"a\nb", {{0, 1, false}, {2, 1, false}}},
      {"a\r\r\nb", {{0, 1, false}, {2, 0, false}, {4, 1, false}}},
      {"a\n\rb", {{0, 1, false}, {2, 0, false}, {3, 1, false}}},
      {"a\r\n", {{0, 1, false}, {3, 0, true}}},
      {"a\r", {{0, 1, false}, {2, 0, true}}},
      {"\n\n", {{0, 0, false}, {1, 0, false}, {2, 0, true}}},
      // Breaks on either side of the eight-unit steps bytes are read in, and units below
      // CR that break nothing.
      {"0123456\r\n9abcdef\nhi", {{0, 7, false}, {9, 7, false}, {17, 2, false}}},
      {"01234567\r\n\t\x0b\x0c" "345678\r", {{0, 8, false}, {10, 9, false}, {20, 0, true}}},
      {"\t1\x0b" "34567\t9abcdef0123456\n\x01", {{0, 23, false}, {24, 1, false}}},
      {"0123456789abcde\r\n", {{0, 15, false}, {17, 0, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(ExtentsOf(std::string_view(c.text)), c.lines);
    const std::u16string wide = Widened(c.text);
    EXPECT_EQ(ExtentsOf(std::u16string_view(wide)), c.lines);
  }
}

// Units above the byte range and bytes above ASCII are text, whatever their low bits.
TEST(LineExtents, OnlyCarriageReturnAndLineFeedBreak) {
  const std::u16string wide = u"\u010d\u010a\u2028\x0b\x0c\x85";
  EXPECT_EQ(ExtentsOf(std::u16string_view(wide)), (TExtents{{0, 6, false}}));
  EXPECT_EQ(ExtentsOf(std::string_view("\x8d\x8a\xc2\x85")), (TExtents{{0, 4, false}}));
}

// Random texts of units that are line breaks, other low units and text, against the rule
// read a unit at a time, from every starting point of a search.
TEST(LineExtents, FindLineBreakFindsTheFirstCrOrLfFromAnyPoint) {
  std::mt19937 random(7);
  const char units[] = {'a', '\r', '\n', '\t', '\x0d' + 1, '\0', '\x8d', '\xff'};
  for (int round = 0; round < 400; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = random() % 4 == 0 ? units[random() % std::size(units)] : 'x';
    SCOPED_TRACE(testing::PrintToString(text));
    for (std::size_t from = 0; from <= text.size(); ++from) {
      std::size_t expected = from;
      while (expected < text.size() && text[expected] != '\r' && text[expected] != '\n') ++expected;
      ASSERT_EQ(FindLineBreak(std::string_view(text), from), expected) << "from " << from;
      const std::u16string wide(text.begin(), text.end());
      ASSERT_EQ(FindLineBreak(std::u16string_view(wide), from), expected) << "from " << from;
    }
  }
}

TEST(LineExtents, ACursorOfNoTextHasNoLines) {
  TLineCursor<char> none;
  EXPECT_FALSE(none.Next());
}

}  // namespace
}  // namespace palvetta
