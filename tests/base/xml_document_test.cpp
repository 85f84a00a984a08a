/*
 * Tests the XML document model's writer and readers. They cover exact output layout and escaping
 * for a Windows-1252 file, reading back what was written, and general XML constructs. They also
 * cover encoding detection from byte order mark or prolog, invalid characters and malformed
 * documents reported with a fixed message prefix, the reader that hands over elements one at a
 * time, and a nesting limit. Parsed documents are compared with operator== on the whole tree.
 */
#include "base/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palvetta {
namespace {

TEST(XmlWriter, LayoutAndReferences) {
  // The expected text shows the layout: the root named in the constructor is the outer element,
  // children indent by two spaces per level, and every line ends in CR LF.
  TXmlDocument document("palvetta");
  TXmlElement& items = document.Root().AddChild("items");
  TXmlElement& item = items.AddChild("item");
  // Attribute values escape all five of <, &, >, " and ' as named entities.
  item.AddAttribute("classname", "T<&>\"'");
  // A child with no text is written as a self-closing tag.
  item.AddChild("Empty");
  // In text, CR LF and tab stay literal and 0x7F is written as the byte itself, while the control
  // bytes 0x01, 0x0B, 0x0C and 0x1F become hexadecimal references.
  item.AddChild("Text", "a\r\nb\t<&>\"' \x7F\x01\x0B\x0C\x1F");
  // Characters outside ASCII are written as references even where Windows-1252 has a byte for
  // them, and a character beyond U+FFFF becomes two references, one per UTF-16 surrogate.
  item.AddChild("Wide", "\xC2\xA0\xC3\xBC\xE2\x80\xB9\xE2\x82\xAC\xF0\x9F\x98\x80");  // nbsp ü ‹ € 😀
  EXPECT_EQ(WriteXmlDocument(document, "Windows-1252"),
            "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\"?>\r\n"
            "<palvetta>\r\n"
            "  <items>\r\n"
            "    <item classname=\"T&lt;&amp;&gt;&quot;&apos;\">\r\n"
            "      <Empty/>\r\n"
            "      <Text>a\r\nb\t&lt;&amp;&gt;&quot;&apos; \x7F&#x01;&#x0B;&#x0C;&#x1F;</Text>\r\n"
            "      <Wide>&#xA0;&#xFC;&#x2039;&#x20AC;&#xD83D;&#xDE00;</Wide>\r\n"
            "    </item>\r\n"
            "  </items>\r\n"
            "</palvetta>\r\n");
}

TEST(XmlReader, ReadsWhatTheWriterWrites) {
  TXmlDocument document("palvetta");
  TXmlElement& item = document.Root().AddChild("items").AddChild("item");
  item.AddAttribute("classname", "a\"b'c<d>&");
  item.AddChild("Text", "line\r\nnext\rcr\nlf \x01\x7F \xF0\x9F\x98\x80 \xE2\x82\xAC");
  item.AddChild("Spaces", "   ");
  item.AddChild("Empty");
  // The round trip must keep lone CR, lone LF, CR LF, a text of only spaces and an empty child as
  // they are, so reading may neither normalise breaks nor trim text.
  EXPECT_TRUE(ParseXmlDocument(WriteXmlDocument(document, "Windows-1252")) == document);
}

TEST(XmlReader, GeneralXml) {
  const TXmlDocument document = ParseXmlDocument(
      "<?xml version='1.0'?>\n<!-- note -->\n<!DOCTYPE r [<!ELEMENT r ANY>]>\n"
      "<r a = 'x &amp; &#65;&#x42;'>\n  <c><![CDATA[<raw & text>]]></c>\n  <?pi stuff?>\n"
      "  <d/><!-- inside --></r>\n");
  const TXmlElement& root = document.Root();
  EXPECT_EQ(root.Name(), "r");
  // Lookup of attributes and children by name ignores case: "A" finds "a" and "D" finds "d".
  ASSERT_NE(root.FindAttribute("A"), nullptr);
  EXPECT_EQ(*root.FindAttribute("a"), "x & AB");
  // The comments, the DOCTYPE and the processing instruction add no children, so only c and d
  // count.
  ASSERT_EQ(root.ChildCount(), 2u);
  // CDATA content comes through as literal text, with its < and & left as they are.
  EXPECT_EQ(root.Children().begin()->Text(), "<raw & text>");
  EXPECT_EQ(root.Text(), "");  // layout between children is no value
  EXPECT_NE(root.FindChild("D"), nullptr);
}

TEST(XmlReader, Encodings) {
  const std::string body = "<r>\xFC</r>";  // ü in Windows-1252
  // The encoding name in the prolog is matched without regard to case.
  EXPECT_EQ(ParseXmlDocument("<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + body).Root().Text(),
            "\xC3\xBC");
  EXPECT_EQ(ParseXmlDocument(body).Root().Text(), "\xC3\xBC");  // no prolog: the ANSI code page
  // A UTF-8 byte order mark selects UTF-8 without any prolog.
  EXPECT_EQ(ParseXmlDocument("\xEF\xBB\xBF<r>\xC3\xBC</r>").Root().Text(), "\xC3\xBC");
  EXPECT_EQ(ParseXmlDocument("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xC3\xBC</r>").Root().Text(),
            "\xC3\xBC");
  // The explicit length of 18 keeps the embedded zero bytes that the const char* constructor would
  // stop at: the byte order mark FF FE, then eight two-byte little-endian units.
  const std::string utf16("\xFF\xFE<\0r\0>\0\xFC\0<\0/\0r\0>\0", 18);
  EXPECT_EQ(ParseXmlDocument(utf16).Root().Text(), "\xC3\xBC");
  try {
    // An unknown encoding raises std::runtime_error with exactly this message, without the
    // "Invalid XML Element" prefix that syntax errors carry.
    ParseXmlDocument("<?xml version=\"1.0\" encoding=\"klingon-8\"?><r/>");
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "No matching charset");
  }
}

TEST(XmlReader, SurrogateReferences) {
  // Two references that form a surrogate pair join into one four-byte UTF-8 character.
  EXPECT_EQ(ParseXmlDocument("<r>&#xD83D;&#xDE00;</r>").Root().Text(), "\xF0\x9F\x98\x80");
  // A reference to code point zero is accepted and yields a single NUL byte.
  EXPECT_EQ(ParseXmlDocument("<r>&#x0;</r>").Root().Text(), std::string(1, '\0'));
}

// Bytes that are no character must not turn silently into "?" or U+FFFD: the file is
// damaged, and the message says where.
TEST(XmlReader, CharactersThatAreNoneAreReportedWithTheirPlace) {
  const std::string utf16Lone("\xFF\xFE<\0r\0>\0\n\0x\0\x3D\xD8<\0/\0r\0>\0", 20);
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"<r>&#xD83D;x&#xDE00;</r>", "Invalid XML Element: lone surrogate &#xD83D; (line 1, column 4)"},
      {"<r>\n  &#xDE00;</r>", "Invalid XML Element: lone surrogate &#xDE00; (line 2, column 3)"},
      {"\xEF\xBB\xBF<r>\xC3\xBC\n\xC3\xBC\xFFx</r>", "Invalid XML Element: invalid UTF-8 (line 2, column 2)"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\xC3</r>",
       "Invalid XML Element: invalid UTF-8 (line 2, column 4)"},
      {"\xEF\xBB\xBF<r>\xED\xA0\xBD</r>", "Invalid XML Element: invalid UTF-8 (line 1, column 4)"},
      {utf16Lone, "Invalid XML Element: lone surrogate in UTF-16 (line 2, column 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      ParseXmlDocument(c.bytes);
      FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(XmlReader, MalformedDocumentsFailWithAMessage) {
  // Each input breaks one rule: unclosed or mismatched tags, unquoted or unterminated values,
  // unknown entities, bad or out-of-range references, unclosed comments or CDATA, two roots, text
  // after the root, a name starting with a digit, and a raw < in a value.
  const char* cases[] = {
      "",
      "not xml at all",
      "<r>",
      "<r></s>",
      "<r a=b/>",
      "<r a='x/>",
      "<r>&unknown;</r>",
      "<r>&#xZZ;</r>",
      "<r>&#x110000;</r>",
      "<r><!-- never closed </r>",
      "<r/><r/>",
      "<r/>text",
      "<1r/>",
      "<r a='<'/>",
      "<r><![CDATA[x</r>",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      ParseXmlDocument(text);
      FAIL() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("Invalid XML Element: ")) << error.what();
    }
  }
}

// Reading element by element hands over what the whole tree would hold, in order, and
// keeps none of it; the document fails as a whole would.
TEST(XmlReader, ReadsElementsInsideTheRootsChildrenOneByOne) {
  const std::string text =
      "<?xml version='1.0'?>\r\n<r>\r\n  <items note='n'>\r\n"
      "    <item classname='A'><Text>a &amp; b</Text><List><Item0>x</Item0></List></item>\r\n"
      "    <item classname='B'/>\r\n  </items>\r\n  <other>t<o/></other>\r\n</r>\r\n";
  // The expected order is every grandchild of the root, taken child by child, from the whole
  // parse.
  const TXmlDocument whole = ParseXmlDocument(text);
  std::vector<const TXmlElement*> expected;
  for (const TXmlElement& child : whole.Root().Children()) {
    for (const TXmlElement& inner : child.Children()) expected.push_back(&inner);
  }
  std::vector<std::string> seen;
  // The callback gets the root, the child of the root, and each of that child's own children in
  // document order; each element must equal the matching one in the whole tree.
  const auto take = [&](const TXmlElement& root, const TXmlElement& parent, const TXmlElement& element) {
    EXPECT_EQ(root.Name(), "r");
    ASSERT_LT(seen.size(), expected.size());
    EXPECT_TRUE(element == *expected[seen.size()]) << element.Name();
    seen.push_back(std::string(parent.Name()) + "/" + std::string(element.Name()));
  };
  // The returned document keeps the root's children with their attributes and text, but none of
  // the elements that were handed to the callback.
  const TXmlDocument read = ReadXmlDocument(text, take);
  EXPECT_EQ(seen, (std::vector<std::string>{"items/item", "items/item", "other/o"}));
  ASSERT_EQ(read.Root().ChildCount(), 2u);
  for (const TXmlElement& child : read.Root().Children()) EXPECT_FALSE(child.HasChildren()) << child.Name();
  EXPECT_EQ(*read.Root().FindChild("items")->FindAttribute("note"), "n");
  EXPECT_EQ(read.Root().FindChild("items")->Text(), "");  // layout, as in the whole tree
  EXPECT_EQ(read.Root().FindChild("other")->Text(), "t");

  // The closing </r> is missing; both item elements are handed over before the error is thrown, so
  // a callback may already have acted on part of a damaged file.
  int taken = 0;
  EXPECT_THROW(ReadXmlDocument("<r><items><item/><item/></items>", [&](auto&, auto&, auto&) { ++taken; }),
               std::runtime_error);
  EXPECT_EQ(taken, 2);
}

// A text or value comes in pieces around references, comments, CDATA and child elements;
// read whole or one element at a time, the pieces join in order.
TEST(XmlReader, TextsAndValuesOfSeveralPiecesJoinInOrder) {
  struct Case {
    const char* content;
    const char* text;
  };
  const Case texts[] = {
      {"plain", "plain"},       {"", ""},
      {"a<!--c-->b", "ab"},     {"a&amp;b", "a&b"},
      {"&lt;a", "<a"},          {"a<![CDATA[<b>]]>c", "a<b>c"},
      {"a<x/>b<y/>c", "abc"},   {"a<?p?>b&#x43;", "abC"},
  };
  // Each content is read both whole and through the callback; comments, processing instructions
  // and child elements drop out, references and CDATA give their characters, and the pieces around
  // them join in order.
  for (const Case& c : texts) {
    SCOPED_TRACE(c.content);
    const std::string file = std::string("<r><items><item><T>") + c.content + "</T></item></items></r>";
    const TXmlDocument whole = ParseXmlDocument(file);
    EXPECT_EQ(whole.Root().FindChild("items")->FindChild("item")->FindChild("T")->Text(), c.text);
    std::string taken = "(none)";
    ReadXmlDocument(file, [&](auto&, auto&, const TXmlElement& item) {
      taken = item.FindChild("T")->Text();
    });
    EXPECT_EQ(taken, c.text);
  }
  // The value is quoted with single quotes, so a literal " needs no escape, and &quot; gives the
  // same character.
  const Case values[] = {{"plain", "plain"}, {"", ""}, {"a&amp;b&quot;", "a&b\""}, {"\"q\"", "\"q\""}};
  for (const Case& c : values) {
    SCOPED_TRACE(c.content);
    const std::string file = std::string("<r><items><item v='") + c.content + "'/></items></r>";
    const TXmlDocument whole = ParseXmlDocument(file);
    EXPECT_EQ(*whole.Root().FindChild("items")->FindChild("item")->FindAttribute("v"), c.text);
    std::string taken = "(none)";
    ReadXmlDocument(file, [&](auto&, auto&, const TXmlElement& item) { taken = *item.FindAttribute("v"); });
    EXPECT_EQ(taken, c.text);
  }
}

TEST(XmlReader, DeepNestingIsRefusedNotOverflowed) {
  std::string text;
  // 100000 unclosed opening tags; the parser must throw std::runtime_error instead of nesting
  // until the stack runs out.
  for (int i = 0; i < 100000; ++i) text += "<a>";
  EXPECT_THROW(ParseXmlDocument(text), std::runtime_error);
}

}  // namespace
}  // namespace palvetta
