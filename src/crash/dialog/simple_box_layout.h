#pragma once
// Where the simple exception box puts its message and its OK button: a message-box look,
// sized to the message, the button centred below it. Sizes are pixels at 96 dots per
// inch, scaled to the screen's.

namespace palvetta {

struct TBoxRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TBoxRect&) const = default;
};

struct TSimpleBoxMeasures {
  int Dpi = 96;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int CaptionHeight = 0;  // of a window's title bar
  int OkCaptionWidth = 0;  // the button's caption in the box's font
  // The message, wrapped to SimpleBoxWrapWidth.
  int TextWidth = 0;
  int TextHeight = 0;
};

struct TSimpleBoxLayout {
  int ClientWidth = 0;
  int ClientHeight = 0;
  TBoxRect Text;
  TBoxRect Ok;
  bool operator==(const TSimpleBoxLayout&) const = default;
};

// The width the message is wrapped to: the box is at least that wide for a long message,
// but never wider than two thirds of the screen.
int SimpleBoxWrapWidth(const TSimpleBoxMeasures& measures);

// The layout. A message too high for the screen is cut, so that the button stays on it.
TSimpleBoxLayout LayoutSimpleBox(const TSimpleBoxMeasures& measures);

}  // namespace palvetta
