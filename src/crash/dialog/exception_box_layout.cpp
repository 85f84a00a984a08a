/*
 * Computes the exception box's geometry from measured captions, text and screen size; every
 * constant is a 96-dpi pixel count scaled by TScale. PlanButtons sizes the buttons and chooses
 * between a single row and two columns with the right group stacked. LayoutWithTextHeight then
 * sets the client width and places the buttons, icon, text, label line and report area.
 * LayoutExceptionBox runs it once, and again with a shorter message when the box reaches the
 * screen limit without a report. The remaining functions choose the button to focus or count down,
 * and the action that closing takes.
 */
#include "crash/dialog/exception_box_layout.h"

#include <algorithm>

namespace palvetta {
namespace {

// At 96 dots per inch.
constexpr int kButtonExtra = 39;   // beside the caption: the button's image and margins
constexpr int kSmallOk = 75;       // a narrower OK or Details button is widened to kMinOk
constexpr int kMinOk = 79;
constexpr int kOwnButtonHeight = 22;
constexpr int kClassicButtonHeight = 26;
constexpr int kMessageBoxButtonHeight = 23;
constexpr int kButtonGap = 4;      // between buttons, and cut off each button's width
constexpr int kLeftGroupX = 6;
constexpr int kRightMargin = 2;
constexpr int kWideText = 664;     // a long message is wrapped at this width
constexpr int kTextLeft = 11;
constexpr int kTextTop = 12;
constexpr int kTextLeftBesideIcon = 51;
constexpr int kIconSize = 32;
constexpr int kIconLeft = 9;
constexpr int kIconTop = 10;
constexpr int kIconIndent = 40;    // the text's move to the right beside the icon
constexpr int kIconHeight = 26;    // a message lower than this is centred on the icon
constexpr int kButtonsBelowIcon = 31;
constexpr int kBelowText = 5;
constexpr int kHighestRightColumn = 7;
constexpr int kBelowButtons = 2;
constexpr int kMessageBoxBottom = 15;
constexpr int kLabelAboveLine = 2;
constexpr int kBelowLabelWithReport = 9;
constexpr int kBelowLabel = 11;
constexpr int kReportHeight = 491;
constexpr int kReportMargin = 5;
constexpr int kReportBottom = 6;
constexpr int kCaptionsAboveScreenEnd = 5;  // the box stays this many title bars short

struct TScale {
  int Dpi;
  // Truncating integer scale: at 144 dpi, 22 becomes 33.
  int operator()(int pixels) const { return pixels * Dpi / 96; }
};

// bbContinue, bbRestart and bbClose form the right group; bbSend through bbShow form the left.
bool IsRightGroup(int button) { return button >= bbContinue; }

std::array<int, kBoxButtonCount> ButtonWidths(const TBoxMeasures& measures, TScale scale) {
  std::array<int, kBoxButtonCount> widths{};
  for (int button = 0; button < kBoxButtonCount; ++button) {
    if (!measures.Shown[button]) continue;
    widths[button] = scale(kButtonExtra) + measures.CaptionWidths[button];
    // Only the smaller forms widen a narrow button: under 75 px at 96 dpi it becomes 79.
    if (measures.Form != bfFullBox && widths[button] < scale(kSmallOk)) widths[button] = scale(kMinOk);
  }
  return widths;
}

// What the width of the box and the rows of its buttons follow from.
struct TButtonPlan {
  std::array<int, kBoxButtonCount> Widths{};
  int Right = 0;        // the widest of the right group
  int RightShown = 0;   // how many of the right group are shown
  bool TwoColumns = false;
  int Rows = 0;
  int Width = 0;        // the box's width for its buttons alone
  int TextSpace = 0;    // the width the message leaves free
};

TButtonPlan PlanButtons(const TBoxMeasures& measures, TScale scale) {
  TButtonPlan plan;
  plan.Widths = ButtonWidths(measures, scale);
  bool anyLeft = false;
  for (int button = 0; button < kBoxButtonCount; ++button) {
    if (IsRightGroup(button)) {
      // A hidden button's width is 0, so Right is the widest shown right button.
      plan.Right = std::max(plan.Right, plan.Widths[button]);
      if (measures.Shown[button]) ++plan.RightShown;
    } else {
      anyLeft = anyLeft || measures.Shown[button];
    }
  }
  // Two columns need at least two right buttons and at least one left button.
  plan.TwoColumns = plan.RightShown > 1 && anyLeft;
  // One right button, or none, stands in the second of two rows; three without a left
  // group stand in one row.
  plan.Rows = plan.RightShown <= 1 || (plan.RightShown == 3 && !plan.TwoColumns) ? 2 : plan.RightShown;
  const auto& w = plan.Widths;
  switch (measures.Form) {
    case bfFullBox:
      if (plan.TwoColumns) {
        // Width in two columns: the left group side by side plus one right column.
        plan.Width = w[bbSend] + w[bbSave] + w[bbPrint] + w[bbShow] + plan.Right + scale(8);
        plan.TextSpace = plan.Right + scale(34);
      } else {
        for (const int width : w) plan.Width += width;
        plan.Width += scale(8);
        plan.TextSpace = scale(20);
      }
      break;
    case bfDetailBox:
      plan.Width = w[bbContinue] + w[bbShow] + scale(28);
      plan.TextSpace = scale(20);
      break;
    case bfSimpleBox:
      plan.Width = w[bbContinue] + scale(26);
      plan.TextSpace = scale(20);
      break;
  }
  if (measures.HasIcon) plan.TextSpace += scale(kIconIndent);
  return plan;
}

int MaxClientHeight(const TBoxMeasures& measures) {
  return BoxMaxClientHeight(measures.ScreenHeight, measures.CaptionHeight);
}

// Places the buttons from top (the first row) and answers the top below them.
int PlaceButtons(const TBoxMeasures& measures, const TButtonPlan& plan, TScale scale, int clientWidth, int top,
                 TBoxLayout& layout) {
  const int height = layout.ButtonHeight;
  const int row = height + scale(kButtonGap);
  const auto& w = plan.Widths;
  auto place = [&](int button, int x, int width, int rowNo, int rowsTop) {
    // Each button is drawn one gap narrower than its slot, which leaves the gap between neighbours
    // placed at summed widths.
    layout.Buttons[button] = {x, rowsTop + rowNo * row, width - scale(kButtonGap), height};
  };
  if (measures.Form == bfDetailBox) {
    // Continue and Show stand side by side in row 1, centred, with a scaled 2 px between them.
    const int x = (clientWidth - w[bbContinue] - w[bbShow] + scale(2)) / 2;
    place(bbContinue, x, w[bbContinue], 1, top);
    place(bbShow, x + w[bbContinue] + scale(2), w[bbShow], 1, top);
    return top + 2 * height + scale(kMessageBoxBottom);
  }
  if (measures.Form == bfSimpleBox) {
    place(bbContinue, (clientWidth + scale(kButtonGap) - w[bbContinue]) / 2, w[bbContinue], 1, top);
    return top + 2 * height + scale(kMessageBoxBottom);
  }
  // Three right buttons beside a left group: their column starts a row higher, beside
  // the message.
  if (plan.RightShown == 3 && plan.TwoColumns) top = std::max(top - row, scale(kHighestRightColumn));
  const int lastRow = plan.Rows - 1;
  int x = scale(kLeftGroupX);
  for (int button = bbSend; button <= bbShow; ++button) {
    if (!measures.Shown[button]) continue;
    // Left-group buttons stand in the last row, from kLeftGroupX to the right.
    place(button, x, w[button], lastRow, top);
    x += w[button];
  }
  if (plan.TwoColumns) {
    x = clientWidth - plan.Right - scale(kRightMargin);
    if (measures.Shown[bbContinue]) place(bbContinue, x, plan.Right, 0, top);
    // Restart goes under Continue when Continue is shown, otherwise into row 0; Close takes the
    // last row.
    if (measures.Shown[bbRestart]) place(bbRestart, x, plan.Right, measures.Shown[bbContinue] ? 1 : 0, top);
    if (measures.Shown[bbClose]) place(bbClose, x, plan.Right, lastRow, top);
  } else {
    // In one row the right buttons end kRightMargin from the right edge; hidden ones add 0.
    x = clientWidth - (w[bbContinue] + w[bbRestart] + w[bbClose]) - scale(kRightMargin);
    for (int button = bbContinue; button <= bbClose; ++button) {
      if (!measures.Shown[button]) continue;
      place(button, x, w[button], lastRow, top);
      x += w[button];
    }
  }
  return top + plan.Rows * row + scale(kBelowButtons);
}

TBoxLayout LayoutWithTextHeight(const TBoxMeasures& measures, const TButtonPlan& plan, TScale scale, int textHeight) {
  TBoxLayout layout;
  layout.ButtonHeight = scale(measures.Form != bfFullBox ? kMessageBoxButtonHeight
                              : measures.ClassicButtons ? kClassicButtonHeight
                                                        : kOwnButtonHeight);
  int widest = plan.Right;
  for (int button = bbSend; button <= bbShow; ++button) widest = std::max(widest, plan.Widths[button]);
  // Widest button less the gap, never below 0.
  layout.DrawingWidth = std::max(0, widest - scale(kButtonGap));

  // The wider of the buttons' width and the message plus its side space; a report widens the box
  // to kWideText or to what the screen leaves, whichever is smaller.
  int width = std::max(plan.Width, measures.TextWidth + plan.TextSpace);
  if (measures.ShowsReport) {
    width = std::max(
        width, std::min(scale(kWideText), measures.ScreenWidth - kCaptionsAboveScreenEnd * measures.CaptionHeight));
  }
  layout.ClientWidth = width;

  const bool lowText = textHeight < scale(kIconHeight);
  // A message lower than the icon still puts the buttons below the icon.
  int top = measures.HasIcon && lowText ? scale(kButtonsBelowIcon) : textHeight + scale(kBelowText);
  top = PlaceButtons(measures, plan, scale, width, top, layout);

  const int textLeft = measures.HasIcon ? scale(kTextLeftBesideIcon) : scale(kTextLeft);
  int textTop = scale(kTextTop);
  if (measures.HasIcon) {
    layout.Icon = {scale(kIconLeft), scale(kIconTop), scale(kIconSize), scale(kIconSize)};
    // For example, a message 14 px high at 96 dpi starts at 12 + (26 - 14) / 2 = 18.
    if (lowText) textTop += (scale(kIconHeight) - textHeight) / 2;
  }
  layout.Text = {textLeft, textTop, measures.TextWidth, textHeight};

  // A simple box has no label line.
  if (measures.Form != bfSimpleBox) {
    layout.LabelY = top - scale(kLabelAboveLine);
    top += scale(measures.ShowsReport ? kBelowLabelWithReport : kBelowLabel);
  }
  // With a report the box adds 491 scaled pixels below, but it does not grow past MaxClientHeight.
  layout.ClientHeight = std::min(measures.ShowsReport ? top + scale(kReportHeight) : top, MaxClientHeight(measures));
  if (measures.ShowsReport) {
    // The report fills what is left of the height, 5 px in from the left and 9 px narrower than
    // the box, both scaled.
    layout.Report = {scale(kReportMargin), top + scale(2), width - scale(9),
                     std::max(0, layout.ClientHeight - top - scale(kReportBottom))};
  }
  return layout;
}

}  // namespace

int BoxWrapWidth(const TBoxMeasures& measures) {
  const TScale scale{measures.Dpi};
  const TButtonPlan plan = PlanButtons(measures, scale);
  // The message wraps at kWideText or the buttons' width, whichever is larger, less the space
  // beside the text, and at most at two thirds of the screen.
  return std::min(std::max(plan.Width, scale(kWideText)) - plan.TextSpace, measures.ScreenWidth * 2 / 3);
}

int BoxMaxClientHeight(int screenHeight, int captionHeight) {
  // For example, a 1080-pixel screen with 23-pixel title bars gives 1080 - 115 = 965.
  return screenHeight - kCaptionsAboveScreenEnd * captionHeight;
}

int ReportAreaGrowth(int neededHeight, int viewHeight, int room) {
  // Growth only when the content needs more than the view but less than twice it; then the view
  // gains the shortfall, limited to room (300 needed, 200 shown, room 50: 50).
  if (neededHeight <= viewHeight || neededHeight >= 2 * viewHeight) return 0;
  return std::clamp(neededHeight - viewHeight, 0, std::max(room, 0));
}

TBoxLayout LayoutExceptionBox(const TBoxMeasures& measures) {
  const TScale scale{measures.Dpi};
  const TButtonPlan plan = PlanButtons(measures, scale);
  const TBoxLayout layout = LayoutWithTextHeight(measures, plan, scale, measures.TextHeight);
  // A box that reaches the limit exactly is also laid out again.
  if (measures.ShowsReport || layout.ClientHeight < MaxClientHeight(measures)) return layout;
  // Too high for the screen: the part below the message keeps its height, the message
  // gives up what is missing.
  const int withoutText = LayoutWithTextHeight(measures, plan, scale, 0).ClientHeight;
  const int spare = MaxClientHeight(measures) - withoutText;
  // The message height stays between 0 and its measured height.
  return LayoutWithTextHeight(measures, plan, scale, std::clamp(spare, 0, measures.TextHeight));
}

int DueFocusButton(const TBoxRuleFacts& facts) {
  // Order of precedence: a due close, then a due restart, then auto-continue when continuing is
  // possible.
  if (facts.AutoCloseDue && facts.Shown[bbClose]) return bbClose;
  if (facts.AutoRestartDue && facts.Shown[bbRestart]) return bbRestart;
  if (facts.AutoContinue && facts.Shown[bbContinue] && facts.CanContinue) return bbContinue;
  return -1;
}

// Only the full box counts down on a button.
int CountdownButton(const TBoxRuleFacts& facts) { return facts.Form == bfFullBox ? DueFocusButton(facts) : -1; }

bool ContinueDisabled(const TBoxRuleFacts& facts) {
  // Continue is disabled only when it cannot continue and Restart or Close is shown as another way
  // out.
  return facts.Shown[bbContinue] && !facts.CanContinue && (facts.Shown[bbRestart] || facts.Shown[bbClose]);
}

TCloseAction CloseActionOf(const TBoxRuleFacts& facts, int32_t focusedButton) {
  switch (focusedButton) {
    case bbContinue:
      return caContinue;
    case bbRestart:
      return caRestart;
    case bbClose:
      return caClose;
    default:
      break;
  }
  // With focus on no right-group button: continue when possible, else Close, else Restart; with
  // none shown, close.
  if (facts.Shown[bbContinue] && facts.CanContinue) return caContinue;
  if (facts.Shown[bbClose]) return caClose;
  if (facts.Shown[bbRestart]) return caRestart;
  return caClose;
}

int CountdownX(uint32_t elapsedMs, int buttonWidth, uint32_t delaySeconds, bool classicButtons) {
  const uint64_t delay = delaySeconds;
  const uint64_t span = static_cast<uint64_t>(std::max(0, classicButtons ? buttonWidth - 11 : buttonWidth));
  // Rounded to nearest: 2500 ms of a 5 s delay over a span of 100 gives (250000 + 2500) / 5000 =
  // 50; classic buttons use a span 11 narrower and start 5 in.
  const int x = static_cast<int>((uint64_t{elapsedMs} * span + delay * 500) / (delay * 1000));
  return classicButtons ? x + 5 : x;
}

bool CountdownPassed(int x, int buttonWidth, bool classicButtons) {
  // At the full delay x reaches exactly the tested limit, so the countdown passes only after that.
  return x > (classicButtons ? buttonWidth - 6 : buttonWidth);
}

}  // namespace palvetta
