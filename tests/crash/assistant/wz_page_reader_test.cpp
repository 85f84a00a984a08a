/*
 * Tests the reader that turns form-stream bytes into a page model, writing each stream with
 * TFormStreamBuilder. A stream nests Begin, Children and End calls. ReadPageResource reads it, and
 * the test checks the page's own properties, the three page buttons that lead Items, and the
 * nested items cast to their kinds. Further tests cover how each value type and truth text becomes
 * a field, how an unknown value type stops the read while keeping what came before, and how
 * ReadFormStream handles empty, foreign, cut or endlessly nested bytes without reading past their
 * end.
 */
#include "crash/assistant/wz_page_reader.h"

#include <gtest/gtest.h>

#include "crash/settings/form_stream.h"
#include "support/form_stream_builder.h"

namespace palvetta {
namespace {

using B = TFormStreamBuilder;

// Drops the UnknownType flag and type code, for tests that only inspect the page.
TWzPageModel Read(const B& builder) { return ReadPageResource(builder.Bytes()).Page; }

// A dynamic_cast on a reference throws std::bad_cast for an item of another kind, and at() throws
// for an index past the end. A wrong layout then fails the test instead of touching memory it
// should not.
template <class T>
T& ItemAs(const TWzPageModel& page, size_t index) {
  return dynamic_cast<T&>(*page.Items.at(index));
}

// A page with every item kind nested in it, its own properties and the page buttons
// configured by name.
TEST(WzPageReaderTest, ReadsPageItemsAndPageButtons) {
  // Children opens the page's list of nested objects. Each nested Begin to End is one entry, and
  // the final End closes the page.
  B b;
  b.Begin("TSWContactForm", "ContactForm").Text("Message", "Contact Information").Int("Timer", 250)
      .Text("OnAction", "Stackward.HandleContactForm").Text("ActiveControl", "ContinueBtn").Int("MinWidth", 400)
      .Children();
  // ContinueBtn and SkipBtn are matched by name to the page buttons already present. They
  // configure those buttons and add no items.
  b.Begin("TWzButton", "ContinueBtn").Text("Caption", "Continue").Bool("NoOwnerDraw", true).End();
  // Visible false is stored inverted, as FInvisible.
  b.Begin("TWzButton", "SkipBtn").Bool("Enabled", false).Bool("Visible", false).End();
  b.Begin("TWzLabel", "Label1").Text("Caption", "your name:").End();
  // Valid and Colored are stored inverted, so Valid false gives FNValid true and Colored true
  // gives FNColored false. The text nvoOwnSection gives otOwnSection, which sticks since Lines is
  // 9.
  b.Begin("TWzEdit", "NameEdit").Int("Lines", 9).Bool("Optional", true).Bool("Colored", true)
      .Bool("Valid", false).Text("OutputName", "contact name").Text("OutputType", "nvoOwnSection")
      .Text("Text", "a%lf%b").End();
  b.Begin("TWzCheckBox", "MemCheck").Text("Text", "remember me").Bool("Checked", true).Int("Spacing", 20).End();
  b.Begin("TWzImage", "Img").Int("Width", 40).Int("Height", 30).Bool("Clickable", true).Bool("Border", true)
      .Text("File", "x.bmp").End();
  // A class name that differs from TWzButton only in its first letter still gives a button with
  // its caption and minimum width.
  b.Begin("XWzButton", "Extra").Text("Caption", "More").Int("MinWidth", 90).End();  // first letter replaced
  b.End();
  const TWzPageModel page = Read(b);

  EXPECT_EQ(page.Name, u"ContactForm");
  EXPECT_EQ(page.Message, u"Contact Information");
  EXPECT_EQ(page.Timer, 250);
  EXPECT_EQ(page.OnAction, u"Stackward.HandleContactForm");
  EXPECT_EQ(page.ActiveControl, u"ContinueBtn");
  EXPECT_EQ(page.MinWidth, 400);
  // The count is eight: three page buttons plus five nested items, since the two button entries
  // only configured existing ones.
  ASSERT_EQ(page.Items.size(), 8u);
  // Each item's FIndex equals its position in Items, page buttons included.
  for (size_t i = 0; i < page.Items.size(); ++i) EXPECT_EQ(page.Items[i]->FIndex, static_cast<int>(i));

  EXPECT_EQ(page.PageButton(pbContinue).FCaption, u"Continue");
  EXPECT_TRUE(page.PageButton(pbContinue).FNoOwnerDraw);
  EXPECT_FALSE(page.PageButton(pbSkip).FEnabled);
  EXPECT_TRUE(page.PageButton(pbSkip).FInvisible);
  // The Cancel button, absent from the stream, keeps its default caption.
  EXPECT_EQ(page.PageButton(pbCancel).FCaption, u"Cancel");

  EXPECT_EQ(ItemAs<TWzLabel>(page, 3).FCaption, u"your name:");
  const auto& edit = ItemAs<TWzEdit>(page, 4);
  EXPECT_EQ(edit.FLines, 9);
  EXPECT_TRUE(edit.FOptional);
  EXPECT_FALSE(edit.FNColored);
  EXPECT_TRUE(edit.FNValid);
  EXPECT_EQ(edit.FOutputName, u"contact name");
  EXPECT_EQ(edit.FOutputType, otOwnSection);
  EXPECT_EQ(edit.FText, u"a\r\nb");
  const auto& check = ItemAs<TWzCheckBox>(page, 5);
  EXPECT_EQ(check.FCaption, u"remember me");
  EXPECT_TRUE(check.FChecked);
  EXPECT_EQ(check.FSpacing, 20);
  const auto& image = ItemAs<TWzImage>(page, 6);
  EXPECT_EQ(image.FRect.Width(), 40);
  EXPECT_EQ(image.FRect.Height(), 30);
  EXPECT_TRUE(image.FClickable && image.FBorder);
  EXPECT_EQ(image.FFile, u"x.bmp");
  EXPECT_EQ(image.Margin(), 8);
  const auto& extra = ItemAs<TWzButton>(page, 7);
  EXPECT_EQ(extra.FCaption, u"More");
  EXPECT_EQ(extra.FMinWidth, 90);
}

TEST(WzPageReaderTest, AbortBtnIsTheCancelButton) {
  B b;
  // AbortBtn configures the Cancel page button, so the page still has only its three items.
  b.Begin("TPage", "P").Children().Begin("TWzButton", "AbortBtn").Text("Caption", "Stop").Bool("Enabled", false).End().End();
  const TWzPageModel page = Read(b);
  ASSERT_EQ(page.Items.size(), 3u);
  EXPECT_EQ(page.PageButton(pbCancel).FCaption, u"Stop");
  EXPECT_FALSE(page.PageButton(pbCancel).FEnabled);
}

// Every value type a form stream holds reaches an item as text: integers in decimal,
// truth values as "0"/"1", texts in any encoding.
TEST(WzPageReaderTest, EveryValueTypeBecomesText) {
  // Each case gives a type code, the raw value bytes and the caption text expected. Code 2 turns
  // byte 0xFE into "-2", and code 4 turns the four bytes of 0xFFFFFFF6 into "-10", so both are
  // read as signed. Codes 8 and 9 carry no bytes and give "0" and "1". Code 12 takes a 4-byte
  // length and maps single bytes to characters, giving é from 0xE9. Code 18 counts UTF-16 units:
  // one unit, 0x20AC. Code 20 counts UTF-8 bytes: three.
  const struct {
    uint8_t Code;
    std::string Value;
    std::u16string Text;
  } cases[] = {
      {2, "\xFE", u"-2"},
      {3, B::LittleEndian(1234, 2), u"1234"},
      {4, B::LittleEndian(0xFFFFFFF6, 4), u"-10"},
      {6, "\x03J\xFCr", u"J\u00fcr"},
      {7, "\x02id", u"id"},
      {8, "", u"0"},
      {9, "", u"1"},
      {12, B::LittleEndian(2, 4) + "\xE9z", u"\u00e9z"},
      {18, B::LittleEndian(1, 4) + std::string("\xAC\x20", 2), u"\u20ac"},
      {20, B::LittleEndian(3, 4) + "\xE2\x82\xAC", u"\u20ac"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    B b;
    b.Begin("TPage", "P").Children().Begin("TWzLabel", "L").Raw("Caption", c.Code, c.Value).End().End();
    const TPageReadResult result = ReadPageResource(b.Bytes());
    EXPECT_FALSE(result.UnknownType);
    EXPECT_EQ(ItemAs<TWzLabel>(result.Page, 3).FCaption, c.Text);
  }
}

// Truth values as texts: "yes" and "true" in any case, or "1".
TEST(WzPageReaderTest, TruthTexts) {
  // Only "yes" and "true" in any case, and "1", are true. "y" and the empty text are false.
  const std::pair<const char*, bool> cases[] = {{"yes", true}, {"YES", true}, {"True", true}, {"1", true},
                                                {"no", false}, {"0", false}, {"y", false}, {"", false}};
  for (const auto& [text, truth] : cases) {
    SCOPED_TRACE(text);
    B b;
    b.Begin("TPage", "P").Children().Begin("TWzCheckBox", "C").Text("Checked", text).End().End();
    EXPECT_EQ(ItemAs<TWzCheckBox>(Read(b), 3).FChecked, truth);
  }
}

// Value type 0x11 in the second label stops the read. The page keeps its Message, the first label
// and the second label's caption read before the odd value, giving 5 items. The third label is
// lost, and TypeCode is 17, the number the message shows.
TEST(WzPageReaderTest, UnknownTypeStopsTheReadAndKeepsWhatWasRead) {
  B b;
  b.Begin("TPage", "P").Text("Message", "M").Children();
  b.Begin("TWzLabel", "L1").Text("Caption", "first").End();
  b.Begin("TWzLabel", "L2").Text("Caption", "second").Raw("Odd", 0x11, "zz").End();
  b.Begin("TWzLabel", "L3").End().End();
  const TPageReadResult result = ReadPageResource(b.Bytes());
  EXPECT_TRUE(result.UnknownType);
  EXPECT_EQ(result.TypeCode, 0x11);
  ASSERT_EQ(result.Page.Items.size(), 5u);
  EXPECT_EQ(ItemAs<TWzLabel>(result.Page, 4).FCaption, u"second");
  EXPECT_EQ(result.Page.Message, u"M");
  EXPECT_EQ(InvalidAssistantResourceMessage(17), u"Internal error: Invalid assistant resource (17).");
}

// No bytes, bytes that are not a readable page, and bytes too short to hold a header all give only
// the three default buttons. UnknownType stays false because no value was reached.
TEST(WzPageReaderTest, MissingOrForeignBytesGiveThePageButtonsAlone) {
  for (const std::string& bytes : {std::string(), std::string("TPF1xyz"), std::string("TP")}) {
    const TPageReadResult result = ReadPageResource({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_EQ(result.Page.Items.size(), 3u);
    EXPECT_EQ(result.Page.PageButton(pbContinue).FCaption, u"Next >");
    EXPECT_FALSE(result.UnknownType);
  }
}

// A stream cut anywhere, or nesting without end, is read without passing its end.
TEST(WzPageReaderTest, TruncatedAndDeeplyNestedStreams) {
  // Every proper prefix of a whole stream must end with a status other than fsComplete, so a cut
  // at any byte is noticed.
  B b;
  b.Begin("TPage", "P").Text("Message", "M").Children().Begin("TWzLabel", "L").Text("Caption", "c").End().End();
  const auto whole = b.Bytes();
  for (size_t length = 0; length < whole.size(); ++length) {
    TFormObject root;
    EXPECT_NE(ReadFormStream({whole.data(), length}, root).Status, fsComplete) << length;
  }
  B deep;
  // 1000 nested pages are opened and never closed. The reader must stop with fsTruncated at the
  // end of the bytes.
  for (int i = 0; i < 1000; ++i) deep.Begin("TPage", "P").Children();
  TFormObject root;
  EXPECT_EQ(ReadFormStream(deep.Bytes(), root).Status, fsTruncated);
}

}  // namespace
}  // namespace palvetta
