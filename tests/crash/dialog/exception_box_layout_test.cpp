/*
 * Tests the window-free parts of the exception box. LayoutExceptionBox turns a TBoxMeasures (form,
 * dots per inch, screen size, the buttons shown, caption and text sizes) into a TBoxLayout of
 * client size and rectangles. BoxWrapWidth bounds how wide the message may wrap. The rule
 * functions pick the focused button, the countdown button, whether Continue is disabled and what
 * closing the window does. The helpers build default measures for the full box and the message-box
 * looks, and build expected layouts, so each case states only what differs.
 */
#include "crash/dialog/exception_box_layout.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace palvetta {
namespace {

using TButtons = std::array<bool, kBoxButtonCount>;

TButtons ButtonsShown(std::initializer_list<TBoxButton> buttons) {
  // Value-initialised, so every button not listed stays hidden; listing a button twice changes
  // nothing.
  TButtons shown{};
  for (const TBoxButton button : buttons) shown[button] = true;
  return shown;
}

// Captions measured as: send 80, save 70, print 75, show 80, continue 100, restart 90,
// close 85 pixels; so the buttons are 39 wider.
TBoxMeasures FullBox(std::initializer_list<TBoxButton> buttons, int textWidth, bool icon = false) {
  // Dpi is not set here, so the full-box cases use TBoxMeasures' own default. The screen is 1024
  // by 768, with 20-pixel title bars and a one-line, 13-pixel message.
  TBoxMeasures measures;
  measures.Form = bfFullBox;
  measures.HasIcon = icon;
  measures.ScreenWidth = 1024;
  measures.ScreenHeight = 768;
  measures.CaptionHeight = 20;
  measures.Shown = ButtonsShown(buttons);
  measures.CaptionWidths = {80, 70, 75, 80, 100, 90, 85};
  measures.TextWidth = textWidth;
  measures.TextHeight = 13;
  return measures;
}

// Only Continue, the OK button, is shown, with the caption width given; the detail box adds Show
// with a 45-pixel caption.
TBoxMeasures MessageBox(TBoxForm form, int dpi, int screenHeight, int okCaption, int textWidth, int textHeight) {
  TBoxMeasures measures;
  measures.Form = form;
  measures.Dpi = dpi;
  measures.ScreenWidth = 1024;
  measures.ScreenHeight = screenHeight;
  measures.CaptionHeight = 20;
  measures.Shown = ButtonsShown(form == bfDetailBox ? std::initializer_list<TBoxButton>{bbContinue, bbShow}
                                                    : std::initializer_list<TBoxButton>{bbContinue});
  measures.CaptionWidths[bbContinue] = okCaption;
  measures.CaptionWidths[bbShow] = 45;
  measures.TextWidth = textWidth;
  measures.TextHeight = textHeight;
  return measures;
}

TBoxLayout Layout(int width, int height, int buttonHeight, int drawingWidth, TBoxRect icon, TBoxRect text,
                  std::initializer_list<std::pair<TBoxButton, TBoxRect>> buttons, int labelY, TBoxRect report = {}) {
  // Buttons not listed keep TBoxLayout's default rectangle, and Report stays empty unless given.
  TBoxLayout layout;
  layout.ClientWidth = width;
  layout.ClientHeight = height;
  layout.ButtonHeight = buttonHeight;
  layout.DrawingWidth = drawingWidth;
  layout.Icon = icon;
  layout.Text = text;
  for (const auto& [button, rect] : buttons) layout.Buttons[button] = rect;
  layout.LabelY = labelY;
  layout.Report = report;
  return layout;
}

TEST(LayoutExceptionBox, FullBoxRowsAndColumnsFollowTheButtonsShown) {
  TBoxMeasures classic = FullBox({bbContinue, bbRestart, bbClose}, 100);
  classic.ClassicButtons = true;
  TBoxMeasures withReport = FullBox({bbSend, bbContinue, bbRestart, bbClose}, 300);
  withReport.ShowsReport = true;
  // Across the cases, buttons sit 6 pixels from the left edge and 4 apart. Rows are 4 apart:
  // 22-high buttons give 7, 33 and 59. The right column ends 6 from the right edge (413 - 6 - 135
  // = 272, and 664 - 6 - 135 = 523). The label sits 4 below the last row, with 13 more below it
  // (59 + 22 + 4 = 85, then 98). The report starts at 98, under the label, and ends 4 above the
  // bottom (98 + 485 + 4 = 587).
  const struct {
    const char* Case;
    TBoxMeasures Measures;
    TBoxLayout Expected;
  } cases[] = {
      // The shipped buttons: the right column starts a row higher, beside the message; the
      // message is centred on the icon.
      {"shipped buttons with icon", FullBox({bbSend, bbShow, bbContinue, bbRestart, bbClose}, 200, true),
       Layout(413, 98, 22, 135, {9, 10, 32, 32}, {51, 18, 200, 13},
              {{bbSend, {6, 59, 115, 22}},
               {bbShow, {125, 59, 115, 22}},
               {bbContinue, {272, 7, 135, 22}},
               {bbRestart, {272, 33, 135, 22}},
               {bbClose, {272, 59, 135, 22}}},
              85)},
      // One right button: it and the left group stand in the second of two rows.
      {"one right button", FullBox({bbSend, bbClose}, 100),
       Layout(251, 83, 22, 120, {}, {11, 12, 100, 13}, {{bbSend, {6, 44, 115, 22}}, {bbClose, {125, 44, 120, 22}}},
              70)},
      // No left group: the right group is one row, each button as wide as its caption.
      {"right group alone", FullBox({bbContinue, bbRestart, bbClose}, 100),
       Layout(400, 83, 22, 135, {}, {11, 12, 100, 13},
              {{bbContinue, {6, 44, 135, 22}}, {bbRestart, {145, 44, 125, 22}}, {bbClose, {274, 44, 120, 22}}}, 70)},
      {"classic buttons are higher", classic,
       Layout(400, 91, 26, 135, {}, {11, 12, 100, 13},
              {{bbContinue, {6, 48, 135, 26}}, {bbRestart, {145, 48, 125, 26}}, {bbClose, {274, 48, 120, 26}}}, 78)},
      // Neither continue, restart nor close: the left group keeps the second row.
      {"left group alone", FullBox({bbSend, bbShow}, 100),
       Layout(246, 83, 22, 115, {}, {11, 12, 100, 13}, {{bbSend, {6, 44, 115, 22}}, {bbShow, {125, 44, 115, 22}}},
              70)},
      // The report below: at least 664 wide, 491 higher, the tabs' area under the label.
      {"with the report", withReport,
       Layout(664, 587, 22, 135, {}, {11, 12, 300, 13},
              {{bbSend, {6, 59, 115, 22}},
               {bbContinue, {523, 7, 135, 22}},
               {bbRestart, {523, 33, 135, 22}},
               {bbClose, {523, 59, 135, 22}}},
              85, {5, 98, 655, 485})},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutExceptionBox(c.Measures), c.Expected) << c.Case;
}

TEST(LayoutExceptionBox, TheReportAreaEndsAboveTheScreensEnd) {
  // The client height is the screen height less five 20-pixel title bars (480 - 100 = 380), and
  // the report area keeps its 4-pixel margin at the bottom.
  TBoxMeasures measures = FullBox({bbContinue}, 100);
  measures.ShowsReport = true;
  measures.ScreenHeight = 480;
  const TBoxLayout layout = LayoutExceptionBox(measures);
  EXPECT_EQ(layout.ClientHeight, 380);
  EXPECT_EQ(layout.Report.Top + layout.Report.Height, 380 - 4);
}

TEST(LayoutExceptionBox, MessageBoxLooksCentreTheirButtonsInTheSecondRow) {
  TBoxMeasures detailWithIcon = MessageBox(bfDetailBox, 96, 768, 20, 200, 13);
  detailWithIcon.HasIcon = true;
  // Buttons are centred, rounding down: (120 - 75) / 2 = 22, and for OK and Details 6 apart, (260
  // - 161) / 2 = 49. The simple box puts its button 20 below the text and 11 above the bottom (25
  // + 20 = 45, 45 + 23 + 11 = 79). When the message is too high, the text is cut to 234 so that 12
  // + 234 + 20 + 23 + 11 = 300. At 192 dots per inch every measure doubles. The simple box has
  // LabelY -1.
  const struct {
    const char* Case;
    TBoxMeasures Measures;
    TBoxLayout Expected;
  } cases[] = {
      // A narrow OK button is widened to 79; the message sets the width.
      {"short caption", MessageBox(bfSimpleBox, 96, 768, 20, 100, 13),
       Layout(120, 79, 23, 75, {}, {11, 12, 100, 13}, {{bbContinue, {22, 45, 75, 23}}}, -1)},
      // The button sets the width: its caption plus 39, the box 26 wider.
      {"long caption", MessageBox(bfSimpleBox, 96, 768, 60, 50, 13),
       Layout(125, 79, 23, 95, {}, {11, 12, 50, 13}, {{bbContinue, {15, 45, 95, 23}}}, -1)},
      // The box stays 5 title bars lower than the screen: the message is cut, the button stays.
      {"message higher than the screen", MessageBox(bfSimpleBox, 96, 400, 20, 600, 1000),
       Layout(620, 300, 23, 75, {}, {11, 12, 600, 234}, {{bbContinue, {272, 266, 75, 23}}}, -1)},
      {"twice the dots per inch", MessageBox(bfSimpleBox, 192, 768, 40, 200, 26),
       Layout(240, 158, 46, 150, {}, {22, 24, 200, 26}, {{bbContinue, {45, 90, 150, 46}}}, -1)},
      // OK and Details side by side, the maker label below them.
      {"detail box with icon", detailWithIcon,
       Layout(260, 103, 23, 80, {9, 10, 32, 32}, {51, 18, 200, 13},
              {{bbContinue, {49, 58, 75, 23}}, {bbShow, {130, 58, 80, 23}}}, 90)},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutExceptionBox(c.Measures), c.Expected) << c.Case;
}

TEST(BoxWrapWidth, WrapsLongMessagesWideButWithinTwoThirdsOfTheScreen) {
  TBoxMeasures measures = MessageBox(bfSimpleBox, 96, 768, 20, 0, 0);
  // Two thirds of the screen, rounded down, caps the width: 1024 * 2 / 3 = 682 and 600 * 2 / 3 =
  // 400. With a narrow button on the wide screen, the width is 644.
  EXPECT_EQ(BoxWrapWidth(measures), 644);
  measures.CaptionWidths[bbContinue] = 700;  // a box as wide as its button
  EXPECT_EQ(BoxWrapWidth(measures), 682);
  measures.ScreenWidth = 600;
  measures.CaptionWidths[bbContinue] = 20;
  EXPECT_EQ(BoxWrapWidth(measures), 400);
  // Beside the icon and the full box's right column the message has less room.
  TBoxMeasures full = FullBox({bbSend, bbShow, bbContinue, bbRestart, bbClose}, 0, true);
  EXPECT_EQ(BoxWrapWidth(full), 664 - 213);
}

TBoxRuleFacts Facts(TBoxForm form, std::initializer_list<TBoxButton> buttons, bool canContinue, bool autoContinue,
                    bool closeDue, bool restartDue) {
  TBoxRuleFacts facts;
  facts.Form = form;
  facts.Shown = ButtonsShown(buttons);
  facts.CanContinue = canContinue;
  facts.AutoContinue = autoContinue;
  facts.AutoCloseDue = closeDue;
  facts.AutoRestartDue = restartDue;
  return facts;
}

TEST(BoxRules, FocusAndCountdownFollowTheDueAutomaticAction) {
  const auto all = {bbSend, bbShow, bbContinue, bbRestart, bbClose};
  // The due action is chosen in the order close, restart, continue, and only a shown button
  // counts, so a hidden close falls to restart. Continue also needs both CanContinue and
  // AutoContinue. -1 means no button. The simple box focuses its button but shows no countdown.
  const struct {
    const char* Case;
    TBoxRuleFacts Facts;
    int Focus;
    int Countdown;
  } cases[] = {
      {"nothing due", Facts(bfFullBox, all, true, false, false, false), -1, -1},
      {"close before restart", Facts(bfFullBox, all, true, true, true, true), bbClose, bbClose},
      {"restart before continue", Facts(bfFullBox, all, true, true, false, true), bbRestart, bbRestart},
      {"continue", Facts(bfFullBox, all, true, true, false, false), bbContinue, bbContinue},
      {"continue impossible", Facts(bfFullBox, all, false, true, false, false), -1, -1},
      {"close due but hidden", Facts(bfFullBox, {bbContinue, bbRestart}, true, false, true, true), bbRestart,
       bbRestart},
      {"no countdown in a message-box look", Facts(bfSimpleBox, {bbContinue}, true, true, false, false), bbContinue,
       -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DueFocusButton(c.Facts), c.Focus) << c.Case;
    EXPECT_EQ(CountdownButton(c.Facts), c.Countdown) << c.Case;
  }
}

TEST(BoxRules, ContinueIsDisabledOnlyWhenAnotherWayOutIsShown) {
  // Continue is disabled only when the application cannot continue and close or restart is shown
  // as well.
  EXPECT_TRUE(ContinueDisabled(Facts(bfFullBox, {bbContinue, bbClose}, false, false, false, false)));
  EXPECT_TRUE(ContinueDisabled(Facts(bfFullBox, {bbContinue, bbRestart}, false, false, false, false)));
  EXPECT_FALSE(ContinueDisabled(Facts(bfFullBox, {bbContinue, bbClose}, true, false, false, false)));
  // Continue alone stays enabled: it closes the application.
  EXPECT_FALSE(ContinueDisabled(Facts(bfFullBox, {bbSend, bbContinue}, false, false, false, false)));
}

TEST(BoxRules, ClosingTheWindowAlwaysEndsTheBox) {
  // A focused continue, restart or close decides the action directly, even when continuing is
  // impossible. Any other value, including one with the top bit set, falls back to a fixed order.
  // Continue wins if it is shown and possible; otherwise close if shown, then restart if shown,
  // and close when neither is.
  const struct {
    const char* Case;
    TBoxRuleFacts Facts;
    int32_t FocusedButton;
    TCloseAction Expected;
  } cases[] = {
      {"FocusedBtn continue", Facts(bfFullBox, {bbClose}, false, false, false, false), bbContinue, caContinue},
      {"FocusedBtn restart", Facts(bfFullBox, {bbContinue}, true, false, false, false), bbRestart, caRestart},
      {"FocusedBtn close", Facts(bfFullBox, {bbContinue}, true, false, false, false), bbClose, caClose},
      // The top bit only places the focus.
      {"FocusedBtn with top bit", Facts(bfFullBox, {bbContinue, bbClose}, true, false, false, false), 0x80 | bbClose,
       caContinue},
      {"FocusedBtn send", Facts(bfFullBox, {bbContinue, bbClose}, true, false, false, false), bbSend, caContinue},
      {"cannot continue: close", Facts(bfFullBox, {bbContinue, bbRestart, bbClose}, false, false, false, false), 0,
       caClose},
      {"cannot continue: restart", Facts(bfFullBox, {bbContinue, bbRestart}, false, false, false, false), 0,
       caRestart},
      {"restart alone", Facts(bfFullBox, {bbSend, bbRestart}, true, false, false, false), 0, caRestart},
      {"simple box, can continue", Facts(bfSimpleBox, {bbContinue}, true, false, false, false), 0, caContinue},
      {"simple box, cannot continue", Facts(bfSimpleBox, {bbContinue}, false, false, false, false), 0, caClose},
      {"detail box, cannot continue", Facts(bfDetailBox, {bbContinue, bbShow}, false, false, false, false), 0,
       caClose},
      // Without continue, restart and close the full box still closes.
      {"full box without a way out", Facts(bfFullBox, {bbSend, bbShow}, true, false, false, false), 0, caClose},
  };
  for (const auto& c : cases) EXPECT_EQ(CloseActionOf(c.Facts, c.FocusedButton), c.Expected) << c.Case;
}

TEST(ReportArea, GrowsForAHeaderViewThatLacksLessThanItHas) {
  // The area grows by Needed - Has only while that lack is below Has: 879 - 440 = 439 grows, but
  // 880 - 440 = 440 scrolls instead. The growth is capped at Room and is 0 when Room is negative.
  const struct {
    const char* Case;
    int Needed;
    int Has;
    int Room;
    int Growth;
  } cases[] = {
      {"fits", 400, 440, 300, 0},
      {"exactly fits", 440, 440, 300, 0},
      {"lacks a little", 500, 440, 300, 60},
      {"just under twice", 879, 440, 500, 439},
      {"twice or more: scrolls instead", 880, 440, 500, 0},
      {"no more than the screen leaves", 600, 440, 100, 100},
      {"a box already at the screen's end", 600, 440, -20, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportAreaGrowth(c.Needed, c.Has, c.Room), c.Growth) << c.Case;
}

TEST(Countdown, TheLineCrossesTheButtonInTheDelay) {
  // Outside the classic look, x runs from 0 to the 135-pixel width over the 60-second delay,
  // rounded: 30000 ms gives 67.5, shown as 68, and 60445 ms gives 136, which counts as passed. The
  // classic look runs from 5 to 129, so 60484 ms reaches 130 and counts as passed.
  const struct {
    uint32_t ElapsedMs;
    bool Classic;
    int X;
    bool Passed;
  } cases[] = {
      {0, false, 0, false},        {30000, false, 68, false},  {60000, false, 135, false},
      {60445, false, 136, true},   {0, true, 5, false},        {60000, true, 129, false},
      {60484, true, 130, true},
  };
  for (const auto& c : cases) {
    const int x = CountdownX(c.ElapsedMs, 135, 60, c.Classic);
    EXPECT_EQ(x, c.X) << c.ElapsedMs << (c.Classic ? " classic" : "");
    EXPECT_EQ(CountdownPassed(x, 135, c.Classic), c.Passed) << c.ElapsedMs;
  }
}

}  // namespace
}  // namespace palvetta
