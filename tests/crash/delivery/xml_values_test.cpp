// Values read out of the bug trackers' XML answers, values written into requests, and
// configured values fitted to the lists read.
#include <gtest/gtest.h>

#include "crash/delivery/choice_lists.h"
#include "crash/delivery/xml_values.h"

namespace palvetta {
namespace {

// The path lists tags separated by "|", and each tag is searched for inside the content of the one
// before it. Matching ignores case, so "<methodresponse>" finds "<methodResponse>" and "<value>"
// finds "<VALUE>". The result is trimmed of the newline and blanks around the struct.
TEST(ExtractXml, FindsThePathLevelByLevel) {
  const std::string reply =
      "<?xml version=\"1.0\"?><methodResponse><params><param><VALUE>\n"
      "  <struct><member><name>id</name><value><int>7</int></value></member></struct> </VALUE>"
      "</param></params></methodResponse>";
  // Index 3 stops the four-level path at its third level, <member>, and returns that element's
  // content. Index 0, or an index past the path such as 9, gives the deepest level instead. A
  // level that is absent, or levels given outside their nesting order, give an empty string.
  const struct {
    std::string_view Path;
    int Index;
    std::string Expected;
  } cases[] = {
      {"<methodResponse>|<params>|<value>", 0,
       "<struct><member><name>id</name><value><int>7</int></value></member></struct>"},
      {"<methodresponse>|<int>", 0, "7"},
      {"<params>|<struct>|<member>|<name>", 3, "<name>id</name><value><int>7</int></value>"},
      {"<params>|<struct>|<member>|<name>", 9, "id"},  // past the path: the deepest
      {"<params>|<fault>", 0, ""},
      {"<int>|<params>", 0, ""},  // the levels nest in the order given
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractXml(reply, c.Path, c.Index), c.Expected) << c.Path;
}

TEST(ExtractXml, TagsWithoutBracketMatchAttributesAndNestedElementsEndAtTheirOwnClose) {
  // The first item holds a nested item ("Sub") inside its subprojects, so only two items stand at
  // the top level of <return>.
  const std::string soap =
      "<ns1:r><return xsi:type=\"Array\"><item><id>1</id><name>Top</name><subprojects>"
      "<item><id>2</id><name>Sub</name><subprojects/></item></subprojects></item>"
      "<item xsi:type=\"P\"><id>3</id><name>Other</name></item></return></ns1:r>";
  std::vector<std::u16string> names;
  // With NameElement and Names set, each item matched at the last level has its <name> child
  // appended to names. The nested "Sub" item is not collected because it lies inside "Top". Since
  // "<item" has no closing bracket, it also matches the item that carries an attribute.
  TXmlMatch match;
  match.NameElement = "name";
  match.Names = &names;
  ExtractXml(soap, "<return|<item", 0, match);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Top", u"Other"}));
  EXPECT_EQ(ExtractXmlAll(soap, "<return|<item").size(), 2u);
  TXmlMatch other;
  other.NameElement = "name";
  // Setting Name picks the matched item whose <name> equals it, ignoring case, so "OTHER" returns
  // the content of the third item.
  other.Name = u"OTHER";
  EXPECT_EQ(ExtractXml(soap, "<return|<item", 0, other), "<id>3</id><name>Other</name>");
  // Only the child named exactly "id" matches, so "idx" is skipped; the attribute on <id> does not
  // stop the match.
  EXPECT_EQ(XmlChild("<a><idx>9</idx><id x=\"1\">4</id></a>", "id"), "4");
  EXPECT_EQ(ExtractXml("<a><b/><b>x</b></a>", "<a>|<b"), "");  // "<b/>" is the first, empty
  // An element that is never closed yields an empty string instead of running on to the end of the
  // text.
  EXPECT_EQ(ExtractXml("<a><b>never closed</a>", "<a>|<b>"), "");
}

TEST(ExtractXml, ResolvesXmlRpcMembersByTheirNameMember) {
  // Only a member named "name" has a key: its string; the component's nested "name"
  // member belongs to another struct.
  const std::string products =
      "<struct><member><name>products</name><value><array><data>"
      "<value><struct><member><name>components</name><value><array><data><value><struct>"
      "<member><name>name</name><value><string>General</string></value></member></struct></value></data></array>"
      "</value></member><member><name>name</name><value><string>Palvetta &amp; Co</string></value></member>"
      "</struct></value>"
      "<value><struct><member><name>name</name><value><string>Second</string></value></member></struct></value>"
      "</data></array></value></member></struct>";
  // ResolveName keys each matched struct by the string of its own member named "name". "General"
  // belongs to the component struct nested deeper, so it is not taken. The collected names come
  // out with entities decoded ("&amp;" becomes "&").
  std::vector<std::u16string> names;
  TXmlMatch match;
  match.NameElement = "name";
  match.ResolveName = true;
  match.Names = &names;
  ExtractXml(products, "<struct>|<struct>|<member>", 0, match);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Palvetta & Co", u"Second"}));
}

TEST(XmlText, DecodesEntitiesOnceAndKeepsCDataAsItIs) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"a &amp;lt; b", u"a &lt; b"},  // once: never "<"
      {"&quot;&apos;&lt;&gt;&amp;", u"\"'<>&"},
      {"&#60;&#x3C;&#x20AC;&#233;", u"<<\u20ac\u00e9"},
      {"&unknown; &#0; &#xD800; &#xZZ; & alone", u"&unknown; &#0; &#xD800; &#xZZ; & alone"},
      {"  <![CDATA[ &amp; <b> ]]>  ", u"&amp; <b>"},
      {"caf\xc3\xa9", u"caf\u00e9"},
  };
  // Decimal and hex references are decoded. An unknown name, a zero, a surrogate such as D800,
  // malformed hex and a lone "&" are all kept as written. CDATA content is kept undecoded, and the
  // blanks both inside and around it are trimmed. UTF-8 input becomes UTF-16.
  for (const auto& [raw, text] : cases) EXPECT_EQ(XmlText(raw), text) << raw;
  // A value extracted in two steps is decoded only at the end.
  const std::string nested = ExtractXml("<response><token>&amp;lt;x</token></response>", "<response>");
  EXPECT_EQ(ExtractXmlText(nested, "<token>"), u"&lt;x");
}

TEST(XmlEscape, EscapesMarkupAndDropsWhatXmlCannotCarry) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; &apos;f&apos;"},
      {u"line\r\nnext\ttab", "line&#13;\nnext\ttab"},
      {u"bell\x07 nul\x01!", "bell nul!"},
      {u"\u00e9\u20ac", "\xc3\xa9\xe2\x82\xac"},
      {u"&amp;", "&amp;amp;"},
  };
  // All five markup characters become entities. CR becomes "&#13;" while LF and TAB pass through,
  // and the other control characters are dropped. The output is UTF-8, and an existing entity is
  // escaped again.
  for (const auto& [text, escaped] : cases) EXPECT_EQ(XmlEscape(text), escaped);
}

TEST(CheckListValue, TakesTheListedSpellingOrIdElseTheFirst) {
  const std::vector<std::u16string> list{u"Alpha", u"Beta"};
  const std::vector<std::u16string> ids{u"10", u"20"};
  const struct {
    std::u16string Value;
    bool WithIds;
    bool Listed;
    std::u16string Result;
  } cases[] = {
      {u"beta", false, true, u"Beta"}, {u"BETA", true, true, u"20"},
      {u"gamma", false, false, u"Alpha"}, {u"gamma", true, false, u"10"},
  };
  // A value that matches ignoring case is replaced by the listed spelling, or by the id at the
  // same index when ids are given, and the call returns true. An unlisted value becomes the first
  // entry, or the first id, and the call returns false.
  for (const auto& c : cases) {
    std::u16string value = c.Value;
    EXPECT_EQ(CheckListValue(value, list, c.WithIds ? &ids : nullptr), c.Listed);
    EXPECT_EQ(value, c.Result);
  }
  std::u16string kept = u"x";
  // With an empty list there is no first entry to fall back on, so the value stays "x".
  EXPECT_FALSE(CheckListValue(kept, {}));
  EXPECT_EQ(kept, u"x");
}

TEST(CheckDoubleListValue, FitsAValueToItsProjectElseTheProjectsFirst) {
  const std::vector<std::u16string> areas{u"Misc", u"Core", u"Not Spam", u"UI"};
  const std::vector<std::u16string> projects{u"A", u"B", u"B", u"B"};
  const struct {
    std::u16string Area;
    std::u16string Project;
    bool Fits;
    std::u16string Result;
  } cases[] = {
      {u"ui", u"b", true, u"UI"},
      {u"Misc", u"B", false, u"Core"},  // Misc is A's: B's first area
      {u"Core", u"C", false, u"Core"},  // no area of C: unchanged
  };
  // areas and projects are parallel: areas[i] belongs to projects[i], and both are compared
  // ignoring case. For "Misc" under B, B's areas start at index 1, so the result is "Core".
  for (const auto& c : cases) {
    std::u16string area = c.Area;
    EXPECT_EQ(CheckDoubleListValue(area, areas, c.Project, projects), c.Fits);
    EXPECT_EQ(area, c.Result);
  }
}

}  // namespace
}  // namespace palvetta
