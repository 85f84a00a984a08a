/*
 * Tests two things about recipient lists. CountMailAddrs rewrites a list in place into
 * comma-separated items and returns how many there are. SplitMapiRecipient splits one item into a
 * display name and an address.
 */
#include "crash/delivery/mail_recipients.h"

#include <gtest/gtest.h>

#include <string>

namespace palvetta {
namespace {

// Cuts each UTF-16 unit to a char, which is enough for the ASCII texts shown beside failures.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Blanks, tabs and line breaks around items are trimmed, semicolons become commas, and empty items
// are dropped. Blanks inside an item, as in "Ann Lee", stay.
TEST(CountMailAddrs, NormalizesTheListAndCountsItsItems) {
  const struct {
    std::u16string List, Normalized;
    int Count;
  } cases[] = {
      {u"", u"", 0},
      {u" \t\r\n ", u"", 0},
      {u";", u"", 0},
      {u"a@x.org", u"a@x.org", 1},
      {u"a@x.org; b@y.org", u"a@x.org,b@y.org", 2},
      {u" a@x.org ,\tb@y.org;\r\nc@z.org\n", u"a@x.org,b@y.org,c@z.org", 3},
      {u"a@x.org;;, ;b@y.org", u"a@x.org,b@y.org", 2},  // empty items go
      {u"Ann Lee <a@x.org>; Bob <b@y.org>", u"Ann Lee <a@x.org>,Bob <b@y.org>", 2},
  };
  for (const auto& c : cases) {
    std::u16string list = c.List;
    EXPECT_EQ(CountMailAddrs(list), c.Count) << Narrow(c.List);
    EXPECT_EQ(list, c.Normalized) << Narrow(c.List);
  }
}

// Without a bracket, the whole item is both the name and the address. Only the first bracketed
// address counts.
TEST(SplitMapiRecipient, TakesTheNameBeforeTheBracketAndTheAddressInside) {
  const struct {
    std::u16string Item, Name, Address;
  } cases[] = {
      {u"a@x.org", u"a@x.org", u"a@x.org"},
      {u"Ann Lee <a@x.org>", u"Ann Lee ", u"a@x.org"},  // the blank before "<" stays
      {u"<a@x.org>", u"", u"a@x.org"},
      {u"Ann <a@x.org> (work)", u"Ann ", u"a@x.org"},  // the rest after ">" is dropped
      {u"Ann <a@x.org", u"Ann ", u"a@x.org"},          // no closing bracket: to the end
      {u"Ann <>", u"Ann ", u""},
      {u"Ann <a@x.org> <b@y.org>", u"Ann ", u"a@x.org"},
  };
  for (const auto& c : cases) {
    const TMailRecipient recipient = SplitMapiRecipient(c.Item);
    EXPECT_EQ(recipient.DisplayName, c.Name) << Narrow(c.Item);
    EXPECT_EQ(recipient.Address, c.Address) << Narrow(c.Item);
  }
}

}  // namespace
}  // namespace palvetta
