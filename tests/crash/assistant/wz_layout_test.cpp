#include "crash/assistant/wz_layout.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

// A page with items made from a short code per item: B button, L label, H head label
// ("x:"), E edit, C check box, I image.
TWzPageModel PageOf(std::string_view codes) {
  TWzPageModel page = EmptyPageModel();
  for (char code : codes) {
    std::shared_ptr<TWzItem> item;
    switch (code) {
      case 'B': item = std::make_shared<TWzButton>(u"b", u"b"); break;
      case 'L': item = std::make_shared<TWzLabel>(u"plain"); break;
      case 'H': {
        auto label = std::make_shared<TWzLabel>(u"l");
        label->FCaption = u"your name:";
        item = label;
        break;
      }
      case 'E': item = std::make_shared<TWzEdit>(u"e"); break;
      case 'C': item = std::make_shared<TWzCheckBox>(u"c"); break;
      default: item = std::make_shared<TWzImage>(u"i"); break;
    }
    item->FIndex = static_cast<int>(page.Items.size());
    page.Items.push_back(item);
  }
  return page;
}

// The gap below the first item after the page buttons, in pages given by their item codes.
TEST(WzLayoutTest, GapBelowAnItem) {
  const struct {
    const char* Codes;
    size_t Index;
    int Gap;
  } cases[] = {
      {"E", 3, 0},      // nothing after the last item
      {"HE", 3, 4},     // after a head label
      {"BB", 3, 4},     // same kind: buttons
      {"EE", 3, 6},     // edits
      {"CC", 3, 8},     // check boxes
      {"LL", 3, 8},     // labels
      {"II", 3, 8},     // images
      {"EC", 3, 12},    // another kind
      {"HEHE", 4, 8},   // head label next, head label before, same kind after the next
      {"HEHC", 4, 12},  // ... but not of the same kind after the next
      {"LEHE", 4, 12},  // ... or the previous is no head label
      {"EHE", 3, 12},   // ... or there is no previous item on the page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Codes);
    const TWzPageModel page = PageOf(c.Codes);
    EXPECT_EQ(GapAfter(page.Items, c.Index), c.Gap);
  }
}

TEST(WzLayoutTest, OwnSpacingAndMultiLineLabelsWinOverTheRules) {
  TWzPageModel page = PageOf("HEE");
  page.Items[4]->FSpacing = 30;
  EXPECT_EQ(GapAfter(page.Items, 4), 30);
  EXPECT_EQ(GapAfter(page.Items, 3), 4);
  static_cast<TWzLabel&>(*page.Items[3]).FOneLine = false;  // wrapped: no head label
  EXPECT_EQ(GapAfter(page.Items, 3), 12);
}

void SizeButtons(TWzPageModel& page, int width, int height) {
  for (int i = pbContinue; i <= pbCancel; ++i) page.Items[i]->FRect = {0, 0, width, height};
}

TEST(WzLayoutTest, PageWidth) {
  TWzPageModel page = PageOf("");
  SizeButtons(page, 100, 32);
  EXPECT_EQ(PageWidth(page, 0, 1), 332);                 // three buttons and their gaps
  EXPECT_EQ(PageWidth(page, 300, 3), 300 + 3 * 19 + 36);  // the message with the step numbers
  page.MinWidth = 500;
  EXPECT_EQ(PageWidth(page, 0, 1), 500);
  page.MinWidth = 0;
  SizeButtons(page, 60, 23);
  EXPECT_EQ(PageWidth(page, 0, 1), 315);  // never narrower
  page.PageButton(pbSkip).FInvisible = true;
  SizeButtons(page, 150, 32);
  EXPECT_EQ(PageWidth(page, 0, 1), 150 + 150 - 8 + 32);  // an invisible button cancels its gap
}

TEST(WzLayoutTest, PageButtonSizes) {
  EXPECT_EQ(PageButtonWidth(40, true), 75);
  EXPECT_EQ(PageButtonWidth(40, false), 85);
  EXPECT_EQ(PageButtonWidth(100, true), 120);
  EXPECT_EQ(PageButtonHeight(true), 23);
  EXPECT_EQ(PageButtonHeight(false), 32);
}

TEST(WzLayoutTest, PageButtonsPlacement) {
  TWzPageModel page = PageOf("");
  SizeButtons(page, 85, 32);
  PlacePageButtons(page, 400, 200);
  EXPECT_EQ(page.PageButton(pbContinue).FRect.Left, 8);
  EXPECT_EQ(page.PageButton(pbSkip).FRect.Left, 8 + 85 + 8);
  EXPECT_EQ(page.PageButton(pbCancel).FRect.Left, 400 - 85 - 8);
  EXPECT_EQ(page.PageButton(pbCancel).FRect.Top, 200 - 32 - 9);

  // Skip invisible and the other two plain: Continue and Cancel at the right.
  page.PageButton(pbSkip).FInvisible = true;
  page.PageButton(pbContinue).FNoOwnerDraw = true;
  page.PageButton(pbCancel).FNoOwnerDraw = true;
  SizeButtons(page, 75, 23);
  PlacePageButtons(page, 400, 200);
  EXPECT_EQ(page.PageButton(pbCancel).FRect.Left, 400 - 75 - 8);
  EXPECT_EQ(page.PageButton(pbContinue).FRect.Right, 400 - 75 - 8 - 8);
  EXPECT_EQ(page.PageButton(pbContinue).FRect.Top, 200 - 23 - 9);

  // Skip disabled but visible keeps its room.
  page.PageButton(pbSkip).FInvisible = false;
  page.PageButton(pbSkip).FEnabled = false;
  PlacePageButtons(page, 400, 200);
  EXPECT_EQ(page.PageButton(pbContinue).FRect.Left, 8);
  EXPECT_EQ(page.PageButton(pbSkip).FRect.Left, 91);
}

// Continue waits for every edit that is not optional to be valid and not empty.
TEST(WzLayoutTest, ContinueRule) {
  const struct {
    bool Optional;
    bool Valid;
    const char16_t* Text;
    bool Allowed;
  } cases[] = {
      {false, true, u"x", true},  {false, true, u"", false},  {false, false, u"x", false},
      {true, false, u"", true},   {true, true, u"", true},
  };
  for (const auto& c : cases) {
    TWzPageModel page = PageOf("LEC");
    auto& edit = static_cast<TWzEdit&>(*page.Items[4]);
    edit.FOptional = c.Optional;
    edit.FNValid = !c.Valid;
    edit.FText = c.Text;
    ApplyContinueRule(page);
    EXPECT_EQ(page.PageButton(pbContinue).FForceDisabled, !c.Allowed);
    EXPECT_EQ(page.PageButton(pbContinue).WindowEnabled(), c.Allowed);
  }
  TWzPageModel page = PageOf("LC");
  page.PageButton(pbContinue).FEnabled = false;
  ApplyContinueRule(page);
  EXPECT_FALSE(page.PageButton(pbContinue).WindowEnabled());  // its own flag still counts
}

TEST(WzLayoutTest, OwnSectionOnlyForEditsOfSeveralLines) {
  TWzEdit edit(u"e");
  edit.FLines = 1;
  edit.SetOutputType(otOwnSection);
  EXPECT_EQ(edit.FOutputType, otHeader);
  edit.FLines = 9;
  edit.SetOutputType(otOwnSection);
  EXPECT_EQ(edit.FOutputType, otOwnSection);
}

}  // namespace
}  // namespace palvetta
