#pragma once
// The crash reporter's bitmap: a screenshot the report carries, the screenshot page shows,
// the printout scales and delivery sends as a BMP or PNG file. It lives in a 32-bit DIB
// section selected into a memory device context of its own, so GDI draws into it and the
// portable code reads its pixels directly. Every operation reports failure by its
// result; none throws.

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/win/window_handles.h"
#include "crash/screenshot/pixel_view.h"
#include "crash/screenshot/png_format.h"

namespace palvetta {

class IWzBitmap {
 public:
  virtual ~IWzBitmap() = default;

  virtual int GetWidth() const noexcept = 0;
  virtual int GetHeight() const noexcept = 0;
  // Copies the image to (x, y) of the device context; with a scale other than 1 it is
  // stretched to the scaled size, truncated to whole pixels.
  virtual bool Draw(HDC dc, int x, int y, float scale) noexcept = 0;
  // The bytes of a BMP file of the image.
  virtual std::string AsBmpStr() noexcept = 0;
  // The bytes of a PNG file in the format (screenshot_png.h); empty when none could be
  // made. A grey form leaves the image grey.
  virtual std::string AsPngStr(TPngFormat format) noexcept = 0;
  // Write those bytes into a file made anew; true when every byte was written. A failed
  // write leaves no file; SavePng writes nothing when there is no PNG.
  virtual bool SaveBmp(std::u16string_view bmpFile) noexcept = 0;
  virtual bool SavePng(std::u16string_view pngFile, TPngFormat format) noexcept = 0;
  // A new bitmap of the image scaled into the box (zoom.h); null when it cannot be made.
  virtual std::shared_ptr<IWzBitmap> Zoom(int width, int height) noexcept = 0;
};

class TIWzBitmap final : public IWzBitmap {
 public:
  // A new image of the size, its pixels black; null when the DIB section or its device
  // context cannot be made.
  static std::shared_ptr<TIWzBitmap> Create(int width, int height) noexcept;
  ~TIWzBitmap() override;
  TIWzBitmap(const TIWzBitmap&) = delete;
  TIWzBitmap& operator=(const TIWzBitmap&) = delete;

  int GetWidth() const noexcept override { return FBIH.biWidth; }
  int GetHeight() const noexcept override { return FBIH.biHeight; }
  bool Draw(HDC dc, int x, int y, float scale) noexcept override;
  std::string AsBmpStr() noexcept override;
  std::string AsPngStr(TPngFormat format) noexcept override;
  bool SaveBmp(std::u16string_view bmpFile) noexcept override;
  bool SavePng(std::u16string_view pngFile, TPngFormat format) noexcept override;
  std::shared_ptr<IWzBitmap> Zoom(int width, int height) noexcept override;

  // The memory device context that holds the image, for drawing into it.
  HDC DC() const noexcept { return FDC.Get(); }
  // The pixels, once GDI has finished what it was asked to draw.
  TPixelView Pixels() const noexcept;

 private:
  TIWzBitmap() = default;

  BITMAPINFOHEADER FBIH{};
  TScopedBitmap FBmpH;
  TScopedDC FDC;  // destroyed before the DIB section it holds
  HGDIOBJ FOldBmpH = nullptr;
  uint8_t* FBits = nullptr;
};

}  // namespace palvetta
