#include "crash/assistant/email_address.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

TEST(EmailAddressTest, CheckEmailAddress) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"joe@example.com", true},
      {u"joe.smith@example.com", true},   // a dot before the at sign
      {u"joe@example..com", true},        // two dots in a row after it
      {u"o'neil+x_y-z@a1.b2", true},
      {u"joe@examplecom", false},         // no dot after the at sign
      {u"@example.com", false},           // the at sign first
      {u"joe@.example.com", false},       // a dot right after it
      {u"joe@example.com.", false},       // a dot last
      {u".joe@example.com", false},       // a dot first
      {u"jo e@example.com", false},       // a blank
      {u" joe@example.com", false},       // not trimmed
      {u"joe@example.com ", false},
      {u"joe@ex@ample.com", false},       // two at signs
      {u"joe.example@com", false},        // the dot only before the at sign
      {u"jo\u00e9@example.com", false},   // a letter outside A-Z
      {u"joe#@example.com", false},
      {u"", false},
  };
  for (const auto& [text, accepted] : cases) {
    EXPECT_EQ(CheckEmailAddress(text), accepted) << std::string(text, text + std::char_traits<char16_t>::length(text));
  }
}

// The sender is one well-formed address whatever the user typed as name.
TEST(EmailAddressTest, SenderAddressQuotesNamesThatAreNoPlainPhrase) {
  const struct {
    const char16_t* Name;
    const char16_t* Sender;
  } cases[] = {
      {u"", u"a@b.c"},
      {u"Joe Smith", u"Joe Smith <a@b.c>"},
      {u"J\u00fcrg", u"J\u00fcrg <a@b.c>"},
      {u"Smith, Joe", u"\"Smith, Joe\" <a@b.c>"},
      {u"Joe <x@evil.com>", u"\"Joe <x@evil.com>\" <a@b.c>"},
      {u"Joe \"the\" \\ Smith", u"\"Joe \\\"the\\\" \\\\ Smith\" <a@b.c>"},
      {u"Joe  Smith", u"\"Joe  Smith\" <a@b.c>"},
      {u"J. Smith", u"\"J. Smith\" <a@b.c>"},
      {u"Joe\r\nBcc: x@y.z", u"\"JoeBcc: x@y.z\" <a@b.c>"},
  };
  for (const auto& c : cases) EXPECT_EQ(SenderAddress(c.Name, u"a@b.c"), c.Sender);
}

}  // namespace
}  // namespace palvetta
