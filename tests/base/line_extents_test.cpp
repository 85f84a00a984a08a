#include "base/line_extents.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace palvetta {
namespace {

using TExtents = std::vector<std::tuple<std::size_t, std::size_t, bool>>;

template <typename TUnit>
TExtents ExtentsOf(std::basic_string_view<TUnit> text) {
  TExtents extents;
  ForEachLineExtent(text, [&](const TLineExtent& line) {
    extents.emplace_back(line.Start, line.Length, line.EmptyTail);
  });
  return extents;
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

}  // namespace
}  // namespace palvetta
