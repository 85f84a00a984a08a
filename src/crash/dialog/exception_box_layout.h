#pragma once
// Where the exception box puts its message, icon, buttons, maker label and report area,
// and the rules the box follows while it is shown: which button has the focus, which one
// the countdown presses and where its line stands, and what closing the window does.
// Sizes are pixels at 96 dots per inch, scaled to the monitor's.

#include <array>
#include <cstdint>

namespace palvetta {

// The three looks: the full box with up to seven buttons, and two message-box looks, one
// with OK and Details, one with OK only.
enum TBoxForm { bfFullBox, bfDetailBox, bfSimpleBox };

// The buttons by index (the settings' TSWButton order): 0 to 3 the left group, 4 to 6 the
// right group; continue is the OK button of the message-box looks, show the Details one.
enum TBoxButton : int {
  bbSend,
  bbSave,
  bbPrint,
  bbShow,
  bbContinue,
  bbRestart,
  bbClose,
};
inline constexpr int kBoxButtonCount = 7;

struct TBoxRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TBoxRect&) const = default;
};

struct TBoxMeasures {
  TBoxForm Form = bfFullBox;
  bool ShowsReport = false;  // the full box with the report below its buttons
  bool ClassicButtons = false;  // system push buttons instead of the box's own drawing
  bool HasIcon = false;
  int Dpi = 96;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int CaptionHeight = 0;  // of a window's title bar
  std::array<bool, kBoxButtonCount> Shown{};
  std::array<int, kBoxButtonCount> CaptionWidths{};  // in the box's font; 0 if unmeasurable
  // The message, wrapped to BoxWrapWidth.
  int TextWidth = 0;
  int TextHeight = 0;
};

struct TBoxLayout {
  int ClientWidth = 0;
  int ClientHeight = 0;
  int ButtonHeight = 0;
  int DrawingWidth = 0;  // of the bitmap a button is drawn in
  TBoxRect Icon;         // empty without an icon
  TBoxRect Text;
  std::array<TBoxRect, kBoxButtonCount> Buttons{};  // empty for a button not shown
  int LabelY = -1;       // the maker label's line; -1 in the simple box
  TBoxRect Report;       // where the report's tabs go; empty unless the box shows them
  bool operator==(const TBoxLayout&) const = default;
};

// The width the message is wrapped to: the box is at least that wide for a long message,
// but the message never wider than two thirds of the screen.
int BoxWrapWidth(const TBoxMeasures& measures);

// The layout. A message too high for the screen is cut, so that the buttons stay on it.
TBoxLayout LayoutExceptionBox(const TBoxMeasures& measures);

// How much the report area grows once its header view is filled: by what the view lacks
// to show every line, when it has less than it needs but more than half of it, and never
// beyond room (what the screen leaves below the box's client height); 0 otherwise.
int ReportAreaGrowth(int neededHeight, int viewHeight, int room);
// The highest client height the box may have on that screen.
int BoxMaxClientHeight(int screenHeight, int captionHeight);

// What the auto-action rules and the settings make of the box's behaviour.
struct TBoxRuleFacts {
  TBoxForm Form = bfFullBox;
  std::array<bool, kBoxButtonCount> Shown{};
  bool CanContinue = true;
  bool AutoContinue = false;
  bool AutoCloseDue = false;    // the AutoClose rule applies to this exception
  bool AutoRestartDue = false;  // the AutoRestart rule applies to this exception
};

// The button that starts with the focus in the full box, as the settings' FocusedBtn
// value would name it (-1: none chosen by the rules): close when AutoClose is due, else
// restart when AutoRestart is due, else continue when AutoContinue is on and the
// exception can continue; each only when its button is shown.
int DueFocusButton(const TBoxRuleFacts& facts);

// The button the countdown presses (-1: no countdown), chosen as DueFocusButton but only
// in the full box.
int CountdownButton(const TBoxRuleFacts& facts);

// Whether continue is shown disabled: the exception cannot go on and restart or close
// offers a way out.
bool ContinueDisabled(const TBoxRuleFacts& facts);

// What closing the window (the title bar's button, Alt+F4, Escape) does.
enum TCloseAction { caContinue, caRestart, caClose };

// focusedButton is the settings' FocusedBtn value: exactly 4, 5 or 6 decides (a value with
// its top bit set only places the focus); otherwise continue when OK or continue exists
// and the exception can continue, else close, else restart when those buttons exist, else
// close in a message-box look. A full box with neither continue, restart nor close still
// closes the application, so that it can always be closed.
TCloseAction CloseActionOf(const TBoxRuleFacts& facts, int32_t focusedButton);

// The countdown's line in a button of width buttonWidth, elapsedMs after it started and
// delaySeconds (above 0) for the whole run.
int CountdownX(uint32_t elapsedMs, int buttonWidth, uint32_t delaySeconds, bool classicButtons);
// Whether the line at x has passed the button's right end: the countdown presses it.
bool CountdownPassed(int x, int buttonWidth, bool classicButtons);

}  // namespace palvetta
