/*
 * Keeps a screenshot in a 32-bit bottom-up DIB section selected into its own memory device
 * context, so GDI can draw into it through DC() while the same memory is read as pixels. Create
 * builds the header, the context and the section in that order and returns null if any step fails.
 * Pixels() flushes GDI before handing out the memory, and every export goes through it: BMP and
 * PNG bytes, the saved files and the zoomed copy. The destructor puts the context's original
 * bitmap back before the members release the context and the section.
 */
#include "crash/screenshot/win/wz_bitmap.h"

#include <algorithm>
#include <new>

#include "base/win/kernel_handles.h"
#include "crash/screenshot/bmp_bytes.h"
#include "crash/screenshot/screenshot_png.h"
#include "crash/screenshot/zoom.h"
#include "system/win/system_info.h"

namespace palvetta {

namespace {

// Writes the bytes into a file made anew that no one else may open meanwhile; on any
// failure the file is deleted again.
bool WriteNewFile(std::u16string_view fileName, std::string_view bytes) noexcept {
  try {
    const std::u16string path(fileName);
    // Share mode 0 keeps other openers out while the bytes are written, and CREATE_ALWAYS
    // truncates any file already at the path.
    TScopedKernelHandle file(
        CreateFileW(WidePtr(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
      // WriteFile takes a DWORD count, so the bytes go in pieces of at most 2^30; 3 GiB takes
      // three calls. A short write ends the loop with written false.
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
      DWORD wrote = 0;
      written = WriteFile(file.Get(), bytes.data() + done, chunk, &wrote, nullptr) && wrote == chunk;
      done += wrote;
    }
    // The handle is closed before the delete, since this no-sharing handle would otherwise block
    // it.
    file.Reset();
    if (!written) DeleteFileW(WidePtr(path));
    return written;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

std::shared_ptr<TIWzBitmap> TIWzBitmap::Create(int width, int height) noexcept {
  // A side of 0 or less, such as the 0 that ZoomedSize gives for a very flat image, yields null
  // before any GDI object is made.
  if (width <= 0 || height <= 0) return nullptr;
  std::shared_ptr<TIWzBitmap> bitmap;
  try {
    bitmap.reset(new TIWzBitmap);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  BITMAPINFOHEADER& header = bitmap->FBIH;
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // positive: rows bottom-up
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4);
  BITMAPINFO info{};
  info.bmiHeader = header;
  void* bits = nullptr;
  bitmap->FDC.Reset(CreateCompatibleDC(nullptr));
  if (!bitmap->FDC) return nullptr;
  bitmap->FBmpH.Reset(CreateDIBSection(bitmap->FDC.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap->FBmpH || !bits) return nullptr;
  bitmap->FBits = static_cast<uint8_t*>(bits);
  // The previous bitmap is kept so the destructor can select it back. On any earlier failure it
  // stays null and the destructor selects nothing.
  bitmap->FOldBmpH = SelectObject(bitmap->FDC.Get(), bitmap->FBmpH.Get());
  return bitmap;
}

TIWzBitmap::~TIWzBitmap() {
  if (FOldBmpH) SelectObject(FDC.Get(), FOldBmpH);
}

TPixelView TIWzBitmap::Pixels() const noexcept {
  // GDI may batch drawing calls, so they are completed before the memory is read.
  GdiFlush();
  return {FBits, FBIH.biWidth, FBIH.biHeight};
}

bool TIWzBitmap::Draw(HDC dc, int x, int y, float scale) noexcept {
  const int width = GetWidth(), height = GetHeight();
  if (scale == 1.0f) return BitBlt(dc, x, y, width, height, FDC.Get(), 0, 0, SRCCOPY);
  // The target size is truncated: a scale of 0.5 on a width of 801 gives 400.5, drawn 400 wide.
  return StretchBlt(dc, x, y, static_cast<int>(scale * static_cast<float>(width)),
                    static_cast<int>(scale * static_cast<float>(height)), FDC.Get(), 0, 0, width, height, SRCCOPY);
}

std::string TIWzBitmap::AsBmpStr() noexcept { return BmpFileBytes(Pixels()); }

std::string TIWzBitmap::AsPngStr(TPngFormat format) noexcept { return ScreenshotPngBytes(Pixels(), format); }

bool TIWzBitmap::SaveBmp(std::u16string_view bmpFile) noexcept {
  const std::string bytes = AsBmpStr();
  // When no bytes could be made, no file is created.
  return !bytes.empty() && WriteNewFile(bmpFile, bytes);
}

bool TIWzBitmap::SavePng(std::u16string_view pngFile, TPngFormat format) noexcept {
  const std::string bytes = AsPngStr(format);
  return !bytes.empty() && WriteNewFile(pngFile, bytes);
}

std::shared_ptr<IWzBitmap> TIWzBitmap::Zoom(int width, int height) noexcept {
  // A 1000 × 10 image in a 50 × 50 box gives 50 × 0, so Create returns null and so does Zoom.
  const TImageSize size = ZoomedSize({GetWidth(), GetHeight()}, {width, height});
  std::shared_ptr<TIWzBitmap> zoomed = Create(size.Width, size.Height);
  if (!zoomed) return nullptr;
  try {
    ResampleMitchell(Pixels(), zoomed->Pixels());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return zoomed;
}

}  // namespace palvetta
