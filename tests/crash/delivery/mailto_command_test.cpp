/*
 * Tests the pieces that launch a mail program. These are byte escaping against a chosen set, the
 * mailto link built from recipients, subject and body, and the command line that carries the link,
 * including how it is cut when too long.
 */
#include "crash/delivery/mailto_command.h"

#include <gtest/gtest.h>

#include <string>

#include "crash/delivery/percent_encode.h"

namespace palvetta {
namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Each byte in the set becomes the escape character followed by two upper-case hex digits; other
// bytes pass through. The string with zero bytes is built with an explicit length of 3, so its NUL
// is kept.
TEST(PercentEncode, EscapesExactlyTheBytesOfTheSet) {
  TByteSet vowels;
  for (const char c : std::string("aeiou")) vowels.set(static_cast<unsigned char>(c));
  TByteSet high;
  for (int c = 128; c < 256; ++c) high.set(c);
  TByteSet all;
  all.set();
  const struct {
    std::string Bytes;
    const TByteSet* Set;
    char Escape;
    std::string Expected;
  } cases[] = {
      {"", &all, '%', ""},
      {"banana", &vowels, '%', "b%61n%61n%61"},
      {"banana", &vowels, '=', "b=61n=61n=61"},
      {"caf\xC3\xA9!", &high, '%', "caf%C3%A9!"},  // upper-case digits
      {std::string("\0\x0A\xFF", 3), &all, '%', "%00%0A%FF"},
      {"plain", &high, '%', "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncode(c.Bytes, *c.Set, c.Escape), c.Expected) << c.Bytes;
}

// Letters, digits, "." and "@" stay as they are, while "-", "_", "%", blanks and CR LF are
// escaped. "é" becomes its UTF-8 bytes C3 A9 and "€" becomes E2 82 AC.
TEST(MailtoUrl, EscapesAllButLettersDigitsDotAndAt) {
  EXPECT_EQ(MailtoUrl(u"a@x.org", u"Bug report", u"Line 1\r\nA-b_c 100%", false),
            u"mailto:a@x.org?subject=Bug%20report&body=Line%201%0D%0AA%2Db%5Fc%20100%25");
  // UTF-8 of every character above ASCII.
  EXPECT_EQ(MailtoUrl(u"", u"\u00E9\u20AC", u"", false), u"mailto:?subject=%C3%A9%E2%82%AC&body=");
}

// Blanks around the list go, and either separator in it is written as an escaped comma (%2C), or
// as an escaped semicolon (%3B) when the last argument is true.
TEST(MailtoUrl, NormalizesRecipientsAndSeparatesThemWithSemicolonsForOutlook) {
  EXPECT_EQ(MailtoUrl(u" a@x.org; b@y.org ", u"", u"", false), u"mailto:a@x.org%2Cb@y.org?subject=&body=");
  EXPECT_EQ(MailtoUrl(u" a@x.org, b@y.org ", u"", u"", true), u"mailto:a@x.org%3Bb@y.org?subject=&body=");
}

// Every "%1" is replaced by the link. Without one, the link is appended after a single blank, and
// no blank is added when the command already ends in one.
TEST(MailtoCommand, PutsTheLinkInPlaceOfEveryPercentOneOrAppendsIt) {
  const std::u16string url = u"mailto:a@x.org?subject=Hi%20there&body=";
  const struct {
    std::u16string Command, Expected;
  } cases[] = {
      {u"\"C:\\mail\\mail.exe\" -compose \"%1\"", u"\"C:\\mail\\mail.exe\" -compose \"" + url + u"\""},
      {u"mail.exe %1 --again %1", u"mail.exe " + url + u" --again " + url},
      {u"mail.exe", u"mail.exe " + url},
      {u"mail.exe ", u"mail.exe " + url},  // no second blank
  };
  for (const auto& c : cases) EXPECT_EQ(MailtoCommand(c.Command, u"a@x.org", u"Hi there", u""), c.Expected) << Narrow(c.Command);
}

// "outlook" anywhere in the command, in any case, switches the separator to semicolons; another
// program, here thunderbird.exe, gets commas.
TEST(MailtoCommand, FindsOutlookInTheCommandInAnyCase) {
  for (const std::u16string command : {u"C:\\Office\\OUTLOOK.EXE -c IPM.Note /m \"%1\"", u"c:\\office\\outlook.exe %1",
                                       u"C:\\Office\\OutLook.exe %1"}) {
    EXPECT_NE(MailtoCommand(command, u"a@x.org;b@y.org", u"", u"").find(u"a@x.org%3Bb@y.org"), std::u16string::npos)
        << Narrow(command);
  }
  EXPECT_NE(MailtoCommand(u"thunderbird.exe %1", u"a@x.org;b@y.org", u"", u"").find(u"a@x.org%2Cb@y.org"),
            std::u16string::npos);
}

TEST(MailtoCommand, CutsAnOverlongCommandWithoutSplittingAnEscape) {
  // The body's escapes land at the cut in each position an escape can take there: the
  // "a"s shift them by one character each.
  const std::u16string prefix = u"m.exe ";
  const std::u16string url = u"mailto:?subject=&body=";
  // The length of everything before the body's characters: "m.exe " and a link with empty
  // recipients and subject.
  const size_t fixed = prefix.size() + url.size();
  const struct {
    size_t Letters;  // plain characters of the body before its blanks
    // The expected length once the command is cut at kMailtoCommandLimit. An escape that would be
    // cut through is dropped whole. With one letter fewer than fills the limit, the first "%20"
    // starts at the last place, so only "%" would fit, and the length is limit - 1. With three
    // fewer, a whole "%20" fits exactly.
    size_t Kept;
  } cases[] = {
      {kMailtoCommandLimit - fixed, kMailtoCommandLimit},          // the cut falls between escapes
      {kMailtoCommandLimit - fixed - 1, kMailtoCommandLimit - 1},  // the last kept is "%"
      {kMailtoCommandLimit - fixed - 2, kMailtoCommandLimit - 2},  // the last kept are "%2"
      {kMailtoCommandLimit - fixed - 3, kMailtoCommandLimit},      // a whole "%20" ends it
  };
  for (const auto& c : cases) {
    const std::u16string body = std::u16string(c.Letters, u'a') + u"          ";
    const std::u16string command = MailtoCommand(u"m.exe", u"", u"", body);
    EXPECT_EQ(command.size(), c.Kept) << c.Letters;
    std::u16string full = prefix + url + std::u16string(c.Letters, u'a');
    for (int i = 0; i < 10; ++i) full += u"%20";
    EXPECT_EQ(command, full.substr(0, c.Kept)) << c.Letters;
  }
  // A command within the limit stays whole.
  const std::u16string body(kMailtoCommandLimit - fixed, u'a');
  // The letters here fill the command exactly to the limit, so nothing is cut.
  EXPECT_EQ(MailtoCommand(u"m.exe", u"", u"", body).size(), kMailtoCommandLimit);
}

}  // namespace
}  // namespace palvetta
