/*
 * Draws the box's buttons into a 32-bit top-down DIB selected into a memory context, then copies
 * it to the button's context in one BitBlt. Create must run first: it selects the font and reads
 * the screen depth. CreateBitmap comes next, and Paint and PaintPicture do nothing until the
 * bitmap exists. Pixels are written directly as 0x00RRGGBB, while GDI calls (frame, focus
 * rectangle, text) draw into the same bitmap through the context. A look holds the text and
 * background colours and a lightening step, and BlendLooks interpolates between two looks for the
 * focus animation.
 */
#include "crash/dialog/win/box_button_painter.h"

#include <algorithm>

#include "system/win/system_info.h"

namespace palvetta {
namespace {

constexpr int kPlainStep = 16;
constexpr size_t kMaxCaption = 100;

TRgb RgbOf(COLORREF colour) { return {GetRValue(colour), GetGValue(colour), GetBValue(colour)}; }
TRgb SystemRgb(int index) { return RgbOf(GetSysColor(index)); }
COLORREF ColourRefOf(TRgb colour) { return RGB(colour.R, colour.G, colour.B); }
// The DIB keeps blue in the low byte, so red goes to bits 16 to 23. PixelOf and RgbOfPixel undo
// each other for the low 24 bits.
uint32_t PixelOf(TRgb colour) { return (uint32_t{colour.R} << 16) | (uint32_t{colour.G} << 8) | colour.B; }
TRgb RgbOfPixel(uint32_t pixel) {
  return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
}

}  // namespace

TButtonLook FocusedButtonLook() { return {{255, 255, 255}, SystemRgb(COLOR_3DDKSHADOW), 0}; }
TButtonLook PlainButtonLook() { return {{0, 0, 0}, SystemRgb(COLOR_BTNFACE), kPlainStep}; }

TButtonLook BlendLooks(const TButtonLook& from, const TButtonLook& to, int numerator, int denominator) {
  return {BlendColour(from.Text, to.Text, numerator, denominator),
          BlendColour(from.Background, to.Background, numerator, denominator),
          from.Step + (to.Step - from.Step) * numerator / denominator};
}

TButtonCanvas::~TButtonCanvas() {
  if (!FDc) return;
  // The original bitmap and font go back into the context before it is deleted, and the DIB is
  // deleted only once no context holds it.
  if (FOldBitmap) SelectObject(FDc, FOldBitmap);
  if (FOldFont) SelectObject(FDc, FOldFont);
  DeleteDC(FDc);
  if (FBitmap) DeleteObject(FBitmap);
}

bool TButtonCanvas::Create(HFONT font) {
  FDc = CreateCompatibleDC(nullptr);
  if (!FDc) return false;
  FOldFont = SelectObject(FDc, font);
  SetBkMode(FDc, TRANSPARENT);
  if (const HDC screen = GetDC(nullptr)) {
    // More than 14 bits per pixel counts as many colours. A 15-bit or deeper screen gets lightened
    // backgrounds and the softened countdown line; an 8-bit screen gets neither.
    FManyColours = GetDeviceCaps(screen, BITSPIXEL) > 14;
    ReleaseDC(nullptr, screen);
  }
  return true;
}

bool TButtonCanvas::CreateBitmap(int width, int height) {
  if (!FDc || width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // Because the DIB is top down, row y starts at FBits + y * FWidth, which is what Fill,
  // CountdownLine and BlendBoxImage assume.
  info.bmiHeader.biHeight = -height;  // top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  FBitmap = CreateDIBSection(FDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!FBitmap) return false;
  FBits = static_cast<uint32_t*>(bits);
  FWidth = width;
  FHeight = height;
  FOldBitmap = SelectObject(FDc, FBitmap);
  return true;
}

int TButtonCanvas::TextWidth(const std::u16string& text) const {
  SIZE size{};
  if (!FDc || !GetTextExtentPoint32W(FDc, WidePtr(text), static_cast<int>(text.size()), &size)) return 0;
  return size.cx;
}

void TButtonCanvas::Fill(int width, int height, uint32_t colour) {
  for (int y = 0; y < height; ++y) std::fill_n(FBits + static_cast<size_t>(y) * FWidth, width, colour);
}

void TButtonCanvas::CountdownLine(int x, int width, int height, bool classic, uint32_t background) {
  const TRgb line = SystemRgb(classic ? COLOR_3DDKSHADOW : COLOR_BTNFACE);
  // In the classic look the line stops 2 pixels short of the top and the bottom, so it stays
  // inside the drawn frame.
  const int top = classic ? 2 : 0;
  const int bottom = classic ? height - 2 : height;
  auto column = [&](int at, TRgb colour) {
    // Softened columns that fall outside the button are dropped, so a line at x 0 draws only its
    // right-hand edge.
    if (at < 0 || at >= width) return;
    for (int y = top; y < bottom; ++y) FBits[static_cast<size_t>(y) * FWidth + at] = PixelOf(colour);
  };
  if (FManyColours) {
    // Softened edges: 3/4, 1/2 and 1/4 of the line's colour over the background.
    for (int distance = 3; distance >= 1; --distance) {
      const TRgb edge = BlendColour(RgbOfPixel(background), line, 4 - distance, 4);
      column(x - distance, edge);
      column(x + distance, edge);
    }
  }
  column(x, line);
}

void TButtonCanvas::Paint(HDC target, int width, int height, const TButtonFace& face) {
  if (!FBits) return;
  width = std::min(width, FWidth);
  height = std::min(height, FHeight);
  TRgb background = face.Look.Background;
  // A disabled button is lightened by half the step, for example 16 becomes 8. On a screen with
  // few colours the look's background is used as it is.
  if (FManyColours) background = StepColour(background, face.Enabled ? face.Look.Step : face.Look.Step / 2);
  const uint32_t backgroundPixel = PixelOf(background);
  Fill(width, height, backgroundPixel);
  if (face.Classic) {
    RECT frame{0, 0, width, height};
    DrawFrameControl(FDc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (face.Selected ? DFCS_PUSHED : 0));
    if (face.Focused) {
      RECT focus{3, 3, width - 3, height - 3};
      DrawFocusRect(FDc, &focus);
    }
    // GDI may batch its drawing. Flushing here makes sure the frame is in the bits before the
    // countdown line and the image are written into them directly.
    GdiFlush();
  }
  if (face.CountdownX >= 0) CountdownLine(face.CountdownX, width, height, face.Classic, backgroundPixel);
  // The image sits 5 pixels in with the classic frame and 3 pixels in on the flat look, matching
  // the text's 6 and 4 below.
  const int imageAt = face.Classic ? 5 : 3;
  if (face.Image && !face.Image->Empty()) BlendBoxImage(*face.Image, FBits, FWidth, FHeight, imageAt, imageAt);

  // Captions are cut to 100 characters before they are measured and drawn.
  const std::u16string caption = face.Caption.substr(0, kMaxCaption);
  const int x = CaptionLeft(width, TextWidth(caption));
  const int y = face.Classic ? 6 : 4;
  const auto text = [&](int left, int top, COLORREF colour) {
    SetTextColor(FDc, colour);
    TextOutW(FDc, left, top, WidePtr(caption), static_cast<int>(caption.size()));
  };
  if (face.Enabled) {
    text(x, y, ColourRefOf(face.Look.Text));
  } else {
    // A disabled caption is drawn twice: white one pixel down and right, then the shadow colour on
    // top, which gives an engraved look.
    text(x + 1, y + 1, RGB(255, 255, 255));
    text(x, y, GetSysColor(COLOR_3DDKSHADOW));
  }
  // The finished button reaches the target in a single copy, so no half-drawn state is ever
  // visible.
  BitBlt(target, 0, 0, width, height, FDc, 0, 0, SRCCOPY);
}

void TButtonCanvas::PaintPicture(HDC target, const TBoxImage& image, TRgb background) {
  if (!FBits) return;
  // The whole bitmap is filled and copied, whatever the target's size, so the bitmap must have
  // been created at the picture window's size.
  Fill(FWidth, FHeight, PixelOf(background));
  BlendBoxImage(image, FBits, FWidth, FHeight, 0, 0);
  BitBlt(target, 0, 0, FWidth, FHeight, FDc, 0, 0, SRCCOPY);
}

}  // namespace palvetta
