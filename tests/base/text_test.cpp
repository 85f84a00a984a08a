/*
 * Checks the text helpers on UTF-8 strings: trimming and blank tests, splitting and joining lines,
 * case-insensitive search, replacement and comparison, conversion between UTF-8, UTF-16 and code
 * points, and two single-byte code pages with the list of characters each cannot hold. Most tests
 * are tables run in a loop, with SCOPED_TRACE naming the input of any failure.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/code_page.h"
#include "base/utf.h"

namespace palvetta {
namespace {

TEST(Text, TrimRemovesControlCharactersAndBlanks) {
  // Control bytes from 0x01 to 0x1F count as trimmable along with blanks, while the space inside
  // "a b" is kept.
  EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1f"), "a b");
  EXPECT_EQ(TrimRight("  a  "), "  a");
  EXPECT_EQ(TrimLeft("  a  "), "a  ");
  EXPECT_TRUE(IsBlank(" \t\r\n"));
  EXPECT_FALSE(IsBlank(" \xC2\xA0"));  // a no-break space is not white space here
}

TEST(Text, SplitLines) {
  struct Case {
    const char* text;
    TStrings lines;
  };
  // A trailing break ends the last line rather than starting an empty one, so "a\r\n" gives one
  // line and "\r\n\r\n" two empty ones; CR LF is one break, but CR followed by CR LF is two,
  // giving "a" and "".
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\r\n", {"a", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

TEST(Text, LineListsAndBreaks) {
  EXPECT_EQ(JoinWith({"a", "b"}, ", "), "a, b");
  // LinesText ends every line with CR LF, the last one included, while JoinWith puts the separator
  // only between items.
  EXPECT_EQ(LinesText({"a", "b"}), "a\r\nb\r\n");
  EXPECT_EQ(ReplaceLineBreaks("a\r\nb\nc\rd", "<br>"), "a<br>b<br>c<br>d");
}

TEST(Text, CaseInsensitiveReplacement) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  };
  // Matching folds case beyond ASCII; a byte that is not valid UTF-8 is matched as itself and
  // kept, and an empty search text replaces nothing rather than matching at every position.
  const Case cases[] = {
      {"COPY %a% %A%", "%A%", "%1", "COPY %1 %1"},
      {"%PARAMNAME% %paramname%", "%ParamName%", "x", "x x"},
      {"%ÄRGER%", "%ärger%", "%1", "%1"},        // Latin-1
      {"%ŁÓDŹ%", "%łódź%", "%1", "%1"},          // Latin Extended-A
      {"%ИМЯ%", "%имя%", "%1", "%1"},            // Cyrillic
      {"%ΑΛΦΑ%", "%αλφα%", "%1", "%1"},          // Greek
      {"%a\xFF%", "%A\xFF%", "%1", "%1"},        // invalid UTF-8 survives unchanged
      {"abc", "", "x", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReplaceAllIgnoreCase(c.text, c.from, c.to), c.expected);
  }
  EXPECT_TRUE(ContainsIgnoreCase("IF x==%Name%", "%NAME%"));
  EXPECT_FALSE(ContainsIgnoreCase("IF x==%Nam%", "%NAME%"));
  // SameTextAscii folds only ASCII letters, so the two-byte forms of Ä and ä differ there but
  // match in SameTextIgnoreCase.
  EXPECT_TRUE(SameTextAscii("TREMItem", "tremitem"));
  EXPECT_FALSE(SameTextAscii("Ä", "ä"));
  EXPECT_TRUE(SameTextIgnoreCase("Ä", "ä"));
  // ASCII names are compared without decoding; one non-ASCII side takes the full folding.
  const struct {
    const char* A;
    const char* B;
    bool Same;
  } names[] = {
      {"Source", "SOURCE", true}, {"Mode", "Mod", false}, {"a_b-1", "A_B-1", true},
      {"@", "`", false},          {"a", "\xC3\xA4", false},  {"\xC4\xB0", "i", true},
      {"", "", true},             {"\xC4\xB0X", "ix", true}, {"a\xFF", "A\xFF", true},
      {"\xD0\x98\xD0\x9C\xD0\xAF", "\xD0\xB8\xD0\xBC\xD1\x8F", true},
  };
  // Each pair is checked in both orders and through FoldedText, so the comparison must be
  // symmetric and agree with comparing folded copies; one pair matches a two-byte side against a
  // one-byte side, so folding is not a byte-for-byte map.
  for (const auto& n : names) {
    SCOPED_TRACE(std::string(n.A) + " / " + n.B);
    EXPECT_EQ(SameTextIgnoreCase(n.A, n.B), n.Same);
    EXPECT_EQ(SameTextIgnoreCase(n.B, n.A), n.Same);
    EXPECT_EQ(FoldedText(n.A) == FoldedText(n.B), n.Same);
  }
}

TEST(Utf, RoundTripsAndMalformedInput) {
  const std::string text = "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";  // a ü € 😀
  EXPECT_EQ(Utf8ToUtf16(text), u"a\u00FC\u20AC\U0001F600");
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(text)), text);
  // DecodeUtf8 and EncodeUtf8 keep malformed bytes so they come back unchanged, while the UTF-16
  // converters replace each bad unit with U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
  // Invalid bytes: overlong, lone continuation, truncated sequence, encoded surrogate.
  const std::string bad = "\xC0\xAF|\x80|\xE2\x82|\xED\xA0\x80";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(bad)), bad);
  EXPECT_EQ(Utf8ToUtf16("\x80x"), u"\uFFFDx");
  EXPECT_EQ(Utf16ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(CodePage1252, ConvertsBothWaysAndNeverBestFits) {
  const ICodePage& cp = Windows1252();
  EXPECT_EQ(cp.Id(), 1252u);
  EXPECT_EQ(cp.FromUtf8("abc \xC3\xBC\xE2\x82\xAC\xE2\x80\x9C"), "abc \xFC\x80\x93");
  EXPECT_EQ(cp.ToUtf8("\xFC\x80\x93\x81"), "\xC3\xBC\xE2\x82\xAC\xE2\x80\x9C\xC2\x81");
  // Fullwidth quote, fullwidth ampersand, Greek alpha, an emoji: none has a byte.
  EXPECT_EQ(cp.FromUtf8("\xEF\xBC\x82\xEF\xBC\x86\xCE\xB1\xF0\x9F\x98\x80"), "????");
  // Every byte from 0 to 255 must map to UTF-8 that maps back to the same byte, including 0x81,
  // which ToUtf8 above turns into the two bytes C2 81.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(cp.FromUtf8(cp.ToUtf8(byte)), byte) << b;
  }
}

TEST(CodePage437, ConvertsBothWaysAndNeverBestFits) {
  const ICodePage& cp = CodePage437();
  EXPECT_EQ(cp.Id(), 437u);
  // ü, é, box drawing, Greek alpha, non-breaking space.
  EXPECT_EQ(cp.FromUtf8("B\xC3\xBCro \xC3\xA9\xE2\x95\x90\xCE\xB1\xC2\xA0"), "B\x81ro \x82\xCD\xE0\xFF");
  EXPECT_EQ(cp.ToUtf8("\x81\x9E\xFF"), "\xC3\xBC\xE2\x82\xA7\xC2\xA0");
  // € and the fullwidth look-alikes have no byte; an emoji is one "?".
  EXPECT_EQ(cp.FromUtf8("\xE2\x82\xAC\xEF\xBC\x82\xEF\xBC\x86\xF0\x9F\x98\x80"), "????");
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(cp.FromUtf8(cp.ToUtf8(byte)), byte) << b;
  }
}

TEST(ICodePage, CharactersLostAreListedOnceInOrder) {
  const struct {
    const char* text;
    std::u32string lost;
  } cases[] = {
      {"plain ASCII", U""},
      {"B\xC3\xBCro", U""},
      {"\xE2\x9C\x93 \xE2\x82\xAC \xE2\x9C\x93 \xC3\xBC \xF0\x9F\x98\x80", U"\u2713\u20AC\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The result is UTF-32; the character that appears twice is listed once, and ü, which code
    // page 437 holds, is absent.
    EXPECT_EQ(CharactersLost(CodePage437(), c.text), c.lost);
  }
  // The same text loses different characters under each code page: 1252 has a byte for €, and 437
  // does not.
  EXPECT_EQ(CharactersLost(Windows1252(), "\xE2\x82\xAC \xE2\x9C\x93"), U"\u2713");
}

}  // namespace
}  // namespace palvetta
