#pragma once
// Paints the exception box's own buttons: off screen into a 32-bit bitmap, then onto the
// button at once, so that the focus animation and the countdown line do not flicker.

#include <windows.h>

#include <string>

#include "crash/dialog/button_colours.h"
#include "crash/dialog/win/box_images.h"

namespace palvetta {

struct TButtonLook {
  TRgb Text;
  TRgb Background;
  int Step = 0;  // the background's lightening (button_colours.h)
};

// White on the dark shadow colour: the button with the focus.
TButtonLook FocusedButtonLook();
// Black on the button face, lightened by 16: the others, and every classic button.
TButtonLook PlainButtonLook();
// Part of the way from one look to the other.
TButtonLook BlendLooks(const TButtonLook& from, const TButtonLook& to, int numerator, int denominator);

struct TButtonFace {
  std::u16string Caption;
  const TBoxImage* Image = nullptr;
  bool Enabled = true;
  bool Selected = false;  // pushed
  bool Focused = false;
  bool Classic = false;   // the system's push-button frame instead of the flat look
  int CountdownX = -1;    // the countdown's line, -1 without
  TButtonLook Look;
};

class TButtonCanvas {
 public:
  TButtonCanvas() = default;
  TButtonCanvas(const TButtonCanvas&) = delete;
  TButtonCanvas& operator=(const TButtonCanvas&) = delete;
  ~TButtonCanvas();

  // The memory context with the font selected, for measuring captions; the bitmap once
  // its size is known.
  bool Create(HFONT font);
  bool CreateBitmap(int width, int height);
  HDC Dc() const { return FDc; }
  // The caption's width in the font; 0 when it cannot be measured.
  int TextWidth(const std::u16string& text) const;

  // Paints a button of that size onto target at (0, 0).
  void Paint(HDC target, int width, int height, const TButtonFace& face);
  // Paints the picture over the background onto target at (0, 0), as large as the bitmap.
  void PaintPicture(HDC target, const TBoxImage& image, TRgb background);

 private:
  void Fill(int width, int height, uint32_t colour);
  void CountdownLine(int x, int width, int height, bool classic, uint32_t background);

  HDC FDc = nullptr;
  HBITMAP FBitmap = nullptr;
  uint32_t* FBits = nullptr;
  int FWidth = 0;
  int FHeight = 0;
  HGDIOBJ FOldBitmap = nullptr;
  HGDIOBJ FOldFont = nullptr;
  bool FManyColours = true;  // beyond 14 bits per pixel: steps and soft lines
};

}  // namespace palvetta
