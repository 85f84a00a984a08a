#include "crash/dialog/box_message.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

TEST(SentencesOnLines, BreaksBetweenSentencesAwayFromTheEnds) {
  const struct {
    std::u16string Message, Expected;
  } cases[] = {
      {u"Access violation at address 0000000140001234. Read of address 0000000000000010.",
       u"Access violation at address 0000000140001234.\r\nRead of address 0000000000000010."},
      {u"One. Two. Three. Four. Five. Six. Seven.",  // only stops from the 20th character on
       u"One. Two. Three. Four.\r\nFive.\r\nSix. Seven."},
      {u"Short. Message. Here.", u"Short. Message. Here."},  // under 30 characters
      // The full stop as 20th character breaks; as the 19th it does not.
      {u"abcdefghijklmnopqr. tuvwxyz0123456789", u"abcdefghijklmnopqr. tuvwxyz0123456789"},
      {u"abcdefghijklmnopqrs. tuvwxyz0123456789", u"abcdefghijklmnopqrs.\r\ntuvwxyz0123456789"},
      // Ten characters after the full stop break; nine do not.
      {u"abcdefghijklmnopqrstuvwxyz. 12345678", u"abcdefghijklmnopqrstuvwxyz. 12345678"},
      {u"abcdefghijklmnopqrstuvwxyz. 123456789", u"abcdefghijklmnopqrstuvwxyz.\r\n123456789"},
      {u"A full stop.without a blank after it, and a long tail behind.",
       u"A full stop.without a blank after it, and a long tail behind."},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SentencesOnLines(c.Message), c.Expected) << std::string(c.Message.begin(), c.Message.end());
  }
}

}  // namespace
}  // namespace palvetta
