// Mail addresses for headers and envelopes: brackets, display names quoted so that no
// character of a name can split or end the address, encoded words, control characters.
#include <gtest/gtest.h>

#include "crash/delivery/mail_address.h"

namespace palvetta {
namespace {

struct TAddressCase {
  std::u16string Address;
  bool WithName;
  std::string Expected;
};

TEST(FormatMailAddress, BracketsTheAddressAndQuotesNamesThatAreNoAtomPhrase) {
  const TAddressCase cases[] = {
      {u"bugs@example.org", false, "<bugs@example.org>"},
      {u"  bugs@example.org ", true, "<bugs@example.org>"},
      {u"Bug Desk <bugs@example.org>", false, "<bugs@example.org>"},
      {u"Bug Desk <bugs@example.org>", true, "Bug Desk <bugs@example.org>"},
      {u"Bug   Desk   <bugs@example.org>", true, "\"Bug   Desk\" <bugs@example.org>"},
      {u"<bugs@example.org>", true, "<bugs@example.org>"},
      // A comma or a bracket in the name would make two addresses or a broken one.
      {u"Smith, John <john@example.org>", true, "\"Smith, John\" <john@example.org>"},
      {u"a<b <john@example.org>", true, "\"a<b\" <john@example.org>"},
      {u"x> y <john@example.org>", true, "\"x> y\" <john@example.org>"},
      {u"J. Smith <john@example.org>", true, "\"J. Smith\" <john@example.org>"},
      {u"Say \"hi\\\" <john@example.org>", true, "\"Say \\\"hi\\\\\\\"\" <john@example.org>"},
      // Whatever follows the closing bracket cannot add another recipient.
      {u"Desk <bugs@example.org>, evil@example.net", true, "Desk <bugs@example.org>"},
      {u"Desk <bugs@example.org", true, "Desk <bugs@example.org>"},
      // Line breaks could start a header of their own.
      {u"Desk\r\nBcc: evil@example.net <bugs@example.org>", true,
       "\"DeskBcc: evil@example.net\" <bugs@example.org>"},
      {u"bugs@example.org\r\nBcc: x", false, "<bugs@example.orgBcc: x>"},
  };
  for (const TAddressCase& c : cases) {
    EXPECT_EQ(FormatMailAddress(c.Address, c.WithName), c.Expected)
        << std::string(c.Address.begin(), c.Address.end());
  }
}

TEST(FormatMailAddress, WritesANameBeyondAsciiOrAnyNameWhenAskedAsAUtf8EncodedWord) {
  // "Jörg" in UTF-8 is 4A C3 B6 72 67.
  EXPECT_EQ(FormatMailAddress(u"J\u00F6rg <j@example.org>", true), "=?UTF-8?B?SsO2cmc=?= <j@example.org>");
  EXPECT_EQ(FormatMailAddress(u"Smith, J <j@example.org>", true, true), "=?UTF-8?B?U21pdGgsIEo=?= <j@example.org>");
  EXPECT_EQ(FormatMailAddress(u"J\u00F6rg <j@example.org>", false), "<j@example.org>");
}

TEST(MailAddressList, SplitsAtCommasAndSemicolonsOutsideQuotes) {
  using TList = std::vector<std::u16string>;
  const std::pair<std::u16string, TList> cases[] = {
      {u"a@x.org", {u"a@x.org"}},
      {u" a@x.org , b@y.org", {u"a@x.org", u"b@y.org"}},
      {u"a@x.org;b@y.org", {u"a@x.org", u"b@y.org"}},
      {u"\"Smith, J\" <j@x.org>, b@y.org", {u"\"Smith, J\" <j@x.org>", u"b@y.org"}},
      {u" ; a@x.org,, ", {u"a@x.org"}},
      {u"", {}},
  };
  for (const auto& [list, items] : cases) {
    EXPECT_EQ(MailAddressList(list), items);
    EXPECT_EQ(FirstMailAddress(list), items.empty() ? u"" : items.front());
  }
}

TEST(FormatMailAddress, TheSenderMadeOfTheFirstRecipientIsItsBracketedAddress) {
  EXPECT_EQ("Stackward " + FormatMailAddress(FirstMailAddress(u"Desk <d@x.org>; b@y.org"), false),
            "Stackward <d@x.org>");
}

}  // namespace
}  // namespace palvetta
