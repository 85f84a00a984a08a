// The pages made from the shipped listings read back as the assistants need them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "crash/assistant/wz_page_reader.h"

namespace palvetta {
namespace {

// Reads the .bin file named after a shipped listing from the directory given by
// PALVETTA_SHIPPED_FORMS, which the build must define. A missing file gives an empty vector. The
// EXPECT reports that, but the read still goes on.
TPageReadResult ReadShipped(const std::string& name) {
  std::ifstream file(std::string(PALVETTA_SHIPPED_FORMS) + "/" + name + ".bin", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_FALSE(bytes.empty()) << name;
  return ReadPageResource(bytes);
}

// Collects the item names in page order, page buttons included, so one expectation can compare a
// whole page's layout.
std::vector<std::u16string> ItemNames(const TWzPageModel& page) {
  std::vector<std::u16string> names;
  for (const auto& item : page.Items) names.push_back(item->FName);
  return names;
}

TEST(ShippedFormsTest, ContactPage) {
  const TPageReadResult read = ReadShipped("contact_form");
  ASSERT_FALSE(read.UnknownType);
  const TWzPageModel& page = read.Page;
  EXPECT_EQ(page.Name, u"ContactForm");
  EXPECT_EQ(page.Message, u"Contact Information");
  EXPECT_EQ(page.OnAction, u"Stackward.HandleContactForm");
  // The three page buttons always come first. The listing's own items start at index 3.
  EXPECT_EQ(ItemNames(page), (std::vector<std::u16string>{u"ContinueBtn", u"SkipBtn", u"CancelBtn", u"Label1",
                                                         u"NameEdit", u"Label2", u"EmailEdit", u"MemCheck"}));
  EXPECT_EQ(page.PageButton(pbContinue).FCaption, u"Continue");
  EXPECT_FALSE(page.PageButton(pbSkip).FEnabled);
  // Indexes 4 and 6 are the edits, by the name order checked above. A dynamic_cast on a reference
  // throws std::bad_cast for an item of another kind, which gtest reports as a failure.
  const auto& name = dynamic_cast<const TWzEdit&>(*page.Items[4]);
  EXPECT_TRUE(name.FOptional);
  EXPECT_EQ(name.FOutputName, u"contact name");
  const auto& email = dynamic_cast<const TWzEdit&>(*page.Items[6]);
  EXPECT_FALSE(email.FOptional);
  // The reader stores Valid and Colored inverted: Valid false gives FNValid true. So these two
  // falses mean the email edit is neither flagged invalid nor uncolored.
  EXPECT_FALSE(email.FNValid);
  EXPECT_FALSE(email.FNColored);
  EXPECT_EQ(email.FOutputName, u"contact email");
  EXPECT_EQ(email.FOutputType, otHeader);
  EXPECT_TRUE(dynamic_cast<const TWzCheckBox&>(*page.Items[7]).FOutputName.empty());
}

TEST(ShippedFormsTest, DetailsPage) {
  const TPageReadResult read = ReadShipped("details_form");
  ASSERT_FALSE(read.UnknownType);
  EXPECT_EQ(read.Page.Name, u"DetailsForm");
  EXPECT_TRUE(read.Page.OnAction.empty());
  EXPECT_TRUE(read.Page.PageButton(pbSkip).FEnabled);
  // at() throws std::out_of_range if the listing has fewer items, instead of indexing past the
  // end.
  const auto& memo = dynamic_cast<const TWzEdit&>(*read.Page.Items.at(4));
  EXPECT_EQ(memo.FLines, 9);
  EXPECT_EQ(memo.FOutputName, u"error details");
  // otOwnSection holds because the memo has 9 lines. SetOutputType turns otOwnSection into
  // otHeader for a one-line edit.
  EXPECT_EQ(memo.FOutputType, otOwnSection);
}

TEST(ShippedFormsTest, ScreenshotPage) {
  const TPageReadResult read = ReadShipped("screenshot_form");
  ASSERT_FALSE(read.UnknownType);
  const TWzPageModel& page = read.Page;
  EXPECT_EQ(page.Name, u"ScrShotForm");
  EXPECT_EQ(page.ActiveControl, u"ContinueBtn");
  EXPECT_EQ(page.Timer, 250);
  EXPECT_EQ(page.OnAction, u"Stackward.HandleScreenshotForm");
  EXPECT_TRUE(dynamic_cast<const TWzCheckBox&>(*page.Items.at(3)).FChecked);
  const auto& image = dynamic_cast<const TWzImage&>(*page.Items.at(4));
  EXPECT_TRUE(image.FClickable && image.FBorder);
  // The image keeps a width of 0 as read, while an explicit Width of 40 is kept in the reader
  // test.
  EXPECT_EQ(image.FRect.Width(), 0);
  EXPECT_EQ(dynamic_cast<const TWzLabel&>(*page.Items.at(5)).FCaption, u"(click to edit image)");
}

}  // namespace
}  // namespace palvetta
