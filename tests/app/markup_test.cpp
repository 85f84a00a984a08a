#include "app/markup.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "model/project.h"
#include "support/hostile_text.h"
#include "support/sample_items.h"

namespace palvetta {
namespace {

struct Case {
  std::string text;
  std::string expected;
};

const Case kCases[] = {
    {"", ""},
    {"plain text", "plain text"},
    {"COPY <u>source</u> <i>destination</i>", "COPY source destination"},
    {"<b>bold</b>, <EM>em</EM>, <Strong>strong</sTrong>", "bold, em, strong"},
    {"<a href=\"x.html\">link</a>", "link"},
    {"<font color=red\nsize=2>x</font><span class='s'>y</span><p>z</p>", "xyz"},
    {"<U >under</U\t>", "under"},
    {"line<br>next<BR/>third<br />fourth<br\t\n/>end", "line next third fourth end"},
    {"x<br><b>y</b>", "x y"},
    {"<b<br>>", ""},  // the line break leaves "<b >", a tag too
    {"<<b>>", "<>"},
    // Not markup: other tags, other spellings, unclosed tags.
    {"<div>x</div>", "<div>x</div>"},
    {"<bold>x</bold>", "<bold>x</bold>"},
    {"<brx> <br/ > <br x>", "<brx> <br/ > <br x>"},
    {"<p/> </ b> < b>", "<p/> </ b> < b>"},
    {"IF %a% < 5 (ECHO <b) ELSE <i", "IF %a% < 5 (ECHO <b) ELSE <i"},
    {"<b x", "<b x"},
    {"<", "<"},
    {"a <b>Gr\xC3\xBC\xC3\x9F" "e</b>", "a Gr\xC3\xBC\xC3\x9F" "e"},
};

TEST(Markup, RemovesLineBreaksAndFormattingTags) {
  for (const Case& c : kCases) {
    EXPECT_EQ(RemoveMarkup(c.text), c.expected) << c.text;
  }
}

// The rule as regular expressions: the scanner must agree with them on any text.
std::string RemoveMarkupByRegex(const std::string& text) {
  static const std::regex lineBreak(R"(<br\s*/?>)", std::regex::icase);
  static const std::regex tag(R"(</?(u|b|i|em|strong|a|font|span|p)(\s[^>]*)?>)",
                              std::regex::icase);
  return std::regex_replace(std::regex_replace(text, lineBreak, " "), tag, "");
}

TEST(Markup, AgreesWithTheRegularExpressions) {
  for (const Case& c : kCases) EXPECT_EQ(RemoveMarkupByRegex(c.text), c.expected) << c.text;

  // Short random texts over the characters that matter.
  const std::string alphabet = "<>/ \nbBrRuUiIeEmMsStTpPaAnNfFoOgGx=";
  std::mt19937 random(20261210);
  std::uniform_int_distribution<size_t> length(0, 14);
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
    ASSERT_EQ(RemoveMarkup(text), RemoveMarkupByRegex(text)) << text;
  }
}

TEST(Markup, LongUnclosedTagIsKept) {
  const std::string text = "<b " + std::string(200000, 'x');
  EXPECT_EQ(RemoveMarkup(text), text);
}

// What the project list shows of an item: two blanks in a row only where the command's
// text puts them on purpose (a piece that ends with a blank before one that begins with
// one, or the colour names padded to one width).
const std::map<std::string, std::vector<std::string>, std::less<>> kSpelledTwoBlanks = {
    {"TSCStartItem", {" on  "}},
    {"TSCStopItem", {" on  "}},
    {"TSCPauseItem", {" on  "}},
    {"TSCContinueItem", {" on  "}},
    {"TSCInterrogateItem", {" on  "}},
    {"TSCDeleteItem", {" on  "}},
    {"TSCCreateItem", {" on  "}},
    {"TSystemInfoItem", {" for  "}},
    {"TDownloadFileItem", {"  and save to "}},
    {"TICACLSRemoveItem", {"Remove  all "}},
    {"TConvertItem", {"Convert  "}},
    {"TColorItem",
     {"Black  and", "Blue   and", "Green  and", "Aqua   and", "Red    and", "White  and", "Blue  ",
      "Aqua  ", "Red   "}},
};

// Each run of blanks as one blank.
std::string OneBlankEach(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == ' ' && !result.empty() && result.back() == ' ') continue;
    result += c;
  }
  return result;
}

bool HasStrayDoubleBlank(std::string_view className, std::string text) {
  if (const auto spelled = kSpelledTwoBlanks.find(className); spelled != kSpelledTwoBlanks.end()) {
    for (const std::string& piece : spelled->second) {
      const std::string single = OneBlankEach(piece);
      for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
        text.replace(at, piece.size(), single);
      }
    }
  }
  return text.find("  ") != std::string::npos;
}

// A value as a user types it most of the time: no blank at either end, none doubled.
std::string Tidy(const std::string& value) {
  std::string tidy = OneBlankEach(value);
  if (!tidy.empty() && tidy.front() == ' ') tidy.erase(0, 1);
  if (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  return tidy;
}

// Every class, fresh, with the sample's values, and with each text and then all of them
// left blank, so that every placeholder shows beside the values and other placeholders.
TEST(ShownItemText, HasNoTwoBlanksInARowThatTheCommandDoesNotSpellOut) {
  for (const testing::TSampleItem& sample : testing::SampleItems()) {
    const std::string className(sample.Class->Name);
    TProject project;
    const auto filled = [&]() -> TCustomProjectItem& {
      TCustomProjectItem& item = project.AddItem(*sample.Class, -1);
      sample.Fill(item);
      for (const testing::TStringField& field : testing::StringFields(item)) {
        testing::SetStringField(item, field.Path, Tidy(field.Value));
      }
      return item;
    };
    std::vector<TCustomProjectItem*> items = {&project.AddItem(*sample.Class, -1), &filled()};
    TCustomProjectItem& allBlank = filled();
    items.push_back(&allBlank);
    for (const testing::TStringField& field : testing::StringFields(allBlank)) {
      // An entry of a list left blank is an empty line, not a value missing.
      if (field.Path.find('[') != std::string::npos) continue;
      testing::SetStringField(allBlank, field.Path, "");
      TCustomProjectItem& oneBlank = filled();
      testing::SetStringField(oneBlank, field.Path, "");
      items.push_back(&oneBlank);
    }
    for (const TCustomProjectItem* item : items) {
      const std::string shown = RemoveMarkup(item->GetHumanReadableText());
      EXPECT_FALSE(HasStrayDoubleBlank(className, shown)) << className << ": \"" << shown << "\"";
    }
  }
}

}  // namespace
}  // namespace palvetta
