#pragma once
// Where a progress window puts its picture, its text line and its bar, how large it is,
// and where it stands on the screen. Pixels as the system gives them.

namespace palvetta {

struct TProgressRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TProgressRect&) const = default;
};

// The texts are wrapped to this width before they are measured.
inline constexpr int kProgressWrapWidth = 420;
// A window's slots in the screen's corner, shared by every process of the session.
inline constexpr int kProgressSlots = 8;

struct TProgressMeasures {
  // The largest of the wrapped texts.
  int TextWidth = 0;
  int TextHeight = 0;
  bool Bitmap = false;
  // System metrics: the vertical scroll bar's arrow (the bar's height), the dialog
  // frame, the small caption of a tool window.
  int ScrollArrowHeight = 0;
  int DialogFrameWidth = 0;
  int DialogFrameHeight = 0;
  int SmallCaptionHeight = 0;
};

struct TProgressLayout {
  TProgressRect Bitmap;  // empty without the picture
  TProgressRect Label;
  TProgressRect Bar;
  int Width = 0;  // of the whole window, frame and caption included
  int Height = 0;
  bool operator==(const TProgressLayout&) const = default;
};

TProgressLayout LayoutProgressWindow(const TProgressMeasures& measures);

struct TScreenArea {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

struct TScreenPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TScreenPoint&) const = default;
};

// The work area assumed when the system does not tell it: a full-screen window's client
// area with its caption.
TScreenArea FallbackWorkArea(int fullScreenWidth, int fullScreenHeight, int captionHeight);
// A window that does not take the focus: in the work area's bottom right corner, 2 pixels
// from its edges, and `slot` of its own heights higher.
TScreenPoint CornerPosition(const TScreenArea& workArea, int width, int height, int slot);
// A window that takes the focus: centred on the screen.
TScreenPoint CentredPosition(int screenWidth, int screenHeight, int width, int height);

}  // namespace palvetta
