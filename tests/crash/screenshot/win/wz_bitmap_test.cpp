// The bitmap object: drawn at a scale, written as BMP and PNG files and read back, zoomed,
// and the cursor drawn into it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "crash/screenshot/win/screen_capture.h"
#include "crash/screenshot/win/wz_bitmap.h"

namespace palvetta {
namespace {

// Red stands apart from both the white target and the cursor test's background.
constexpr COLORREF kRed = RGB(220, 30, 40);

// Null is returned when `Create` fails. The brush is deleted once `FillRect` has used it.
std::shared_ptr<TIWzBitmap> FilledBitmap(int width, int height, COLORREF color) {
  std::shared_ptr<TIWzBitmap> bitmap = TIWzBitmap::Create(width, height);
  if (!bitmap) return nullptr;
  const HBRUSH brush = CreateSolidBrush(color);
  const RECT all{0, 0, width, height};
  FillRect(bitmap->DC(), &all, brush);
  DeleteObject(brush);
  return bitmap;
}

COLORREF PixelAt(const TIWzBitmap& bitmap, int x, int y) {
  const uint8_t* pixel = bitmap.Pixels().Pixel(x, y);
  return RGB(pixel[TPixelView::kRed], pixel[TPixelView::kGreen], pixel[TPixelView::kBlue]);
}

// The smallest rectangle around the pixels that are (or with other, are not) of the colour.
RECT AreaOf(const TIWzBitmap& bitmap, COLORREF color, bool other = false) {
  // The rectangle starts inverted, so it stays empty (right ≤ left) when no pixel matches.
  RECT area{bitmap.GetWidth(), bitmap.GetHeight(), 0, 0};
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    for (int x = 0; x < bitmap.GetWidth(); ++x)
      if ((PixelAt(bitmap, x, y) == color) != other) {
        area.left = std::min<LONG>(area.left, x), area.top = std::min<LONG>(area.top, y);
        area.right = std::max<LONG>(area.right, x + 1), area.bottom = std::max<LONG>(area.bottom, y + 1);
      }
  return area;
}

std::filesystem::path TempFile(const wchar_t* name) {
  return std::filesystem::temp_directory_path() / name;
}

std::u16string Utf16(const std::filesystem::path& path) { return path.u16string(); }

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// At (10,20), a 101×51 image at scale 1 ends at (111,71). At 0.5, 50.5 and 25.5 truncate to 50 and
// 25, ending at (60,45). At 2, the image ends at (212,122).
TEST(WzBitmap, DrawsAtItsSizeOrScaledTruncated) {
  const std::shared_ptr<TIWzBitmap> image = FilledBitmap(101, 51, kRed);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetWidth(), 101);
  EXPECT_EQ(image->GetHeight(), 51);
  const struct {
    float Scale;
    RECT Expected;
  } cases[] = {{1.0f, {10, 20, 111, 71}}, {0.5f, {10, 20, 60, 45}}, {2.0f, {10, 20, 212, 122}}};
  for (const auto& c : cases) {
    const std::shared_ptr<TIWzBitmap> target = FilledBitmap(300, 200, RGB(255, 255, 255));
    ASSERT_TRUE(target);
    EXPECT_TRUE(image->Draw(target->DC(), 10, 20, c.Scale));
    const RECT drawn = AreaOf(*target, kRed);
    EXPECT_TRUE(EqualRect(&drawn, &c.Expected)) << "scale " << c.Scale << ": " << drawn.left << "," << drawn.top
                                                << " - " << drawn.right << "," << drawn.bottom;
  }
}

// Distinct colours in opposite corners of an odd-sized image would show a flipped or shifted row
// in the reloaded copy.
TEST(WzBitmap, BmpFileLoadsBackPixelForPixel) {
  const std::shared_ptr<TIWzBitmap> image = FilledBitmap(37, 23, kRed);
  ASSERT_TRUE(image);
  SetPixel(image->DC(), 0, 0, RGB(1, 2, 3));
  SetPixel(image->DC(), 36, 22, RGB(250, 251, 252));
  const std::filesystem::path file = TempFile(L"screenshot test.bmp");
  ASSERT_TRUE(image->SaveBmp(Utf16(file)));
  // `SaveBmp` writes exactly the bytes that `AsBmpStr` returns.
  EXPECT_EQ(FileBytes(file), image->AsBmpStr());
  const std::shared_ptr<IWzBitmap> loaded = LoadBitmapFile(Utf16(file));
  ASSERT_TRUE(loaded);
  const auto& copy = static_cast<const TIWzBitmap&>(*loaded);
  ASSERT_EQ(copy.GetWidth(), 37);
  ASSERT_EQ(copy.GetHeight(), 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(PixelAt(copy, x, y), PixelAt(*image, x, y)) << x << "," << y;
  // Once the file is removed, loading it must give null.
  std::filesystem::remove(file);
  EXPECT_FALSE(LoadBitmapFile(Utf16(file))) << "a missing file";
}

TEST(WzBitmap, PngFileHoldsThePngBytesAndAFailedWriteLeavesNoFile) {
  const std::shared_ptr<TIWzBitmap> image = FilledBitmap(64, 32, kRed);
  ASSERT_TRUE(image);
  const std::filesystem::path file = TempFile(L"screenshot test.png");
  ASSERT_TRUE(image->SavePng(Utf16(file), TPngFormat::pf256Colors));
  EXPECT_EQ(FileBytes(file), image->AsPngStr(TPngFormat::pf256Colors));
  std::filesystem::remove(file);
  // The folder does not exist, so the write fails. No partial file may be left behind.
  const std::filesystem::path nowhere = TempFile(L"no such folder") / L"shot.bmp";
  EXPECT_FALSE(image->SaveBmp(Utf16(nowhere)));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// A 200×100 image zoomed into a 100×100 box keeps its 2:1 aspect, giving 100×50. Resampling may
// shift a flat colour by a step or two, hence the tolerance.
TEST(WzBitmap, ZoomsIntoTheBoxKeepingTheAspect) {
  const std::shared_ptr<TIWzBitmap> image = FilledBitmap(200, 100, kRed);
  ASSERT_TRUE(image);
  const std::shared_ptr<IWzBitmap> zoomed = image->Zoom(100, 100);
  ASSERT_TRUE(zoomed);
  EXPECT_EQ(zoomed->GetWidth(), 100);
  EXPECT_EQ(zoomed->GetHeight(), 50);
  const COLORREF middle = PixelAt(static_cast<const TIWzBitmap&>(*zoomed), 50, 25);
  EXPECT_NEAR(GetRValue(middle), 220, 2);
  EXPECT_NEAR(GetGValue(middle), 30, 2);
  EXPECT_NEAR(GetBValue(middle), 40, 2);
  EXPECT_FALSE(image->Zoom(0, 100)) << "an empty box";
}

TEST(DrawCursor, DrawsAShownCursorAtItsHotSpotAndNothingWithoutAHandle) {
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_TRUE(arrow);
  ICONINFO info{};
  // `GetIconInfo` creates mask and colour bitmaps that the caller owns. They are deleted at once;
  // only the hot spot is kept.
  ASSERT_TRUE(GetIconInfo(arrow, &info));
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  const COLORREF background = RGB(0, 128, 128);
  struct TCase {
    DWORD Flags;
    HCURSOR Cursor;
    bool Drawn;
  };
  // The three cases are a shown cursor with a handle, a shown cursor without a handle, and a
  // hidden cursor; only the first draws.
  const TCase cases[] = {{CURSOR_SHOWING, arrow, true}, {CURSOR_SHOWING, nullptr, false}, {0, arrow, false}};
  for (const TCase& c : cases) {
    const std::shared_ptr<TIWzBitmap> image = FilledBitmap(100, 100, background);
    ASSERT_TRUE(image);
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    cursor.flags = c.Flags;
    cursor.hCursor = c.Cursor;
    cursor.ptScreenPos = {1040, 2050};
    // The image's top left is the screen point (1000, 2000): the hot spot lands at (40, 50).
    EXPECT_EQ(DrawCursor(image->DC(), {1000, 2000}, cursor), c.Drawn);
    // Here `AreaOf` finds every pixel that is not the background, that is, what the cursor
    // changed.
    const RECT changed = AreaOf(*image, background, true);
    if (!c.Drawn) {
      EXPECT_TRUE(IsRectEmpty(&changed)) << "nothing drawn";
      continue;
    }
    ASSERT_FALSE(IsRectEmpty(&changed));
    // The cursor image starts at the hot spot's offset from (40,50), so changes begin no further
    // up or left than that, and no more than one pixel past (40,50).
    EXPECT_GE(changed.left, 40 - static_cast<LONG>(info.xHotspot));
    EXPECT_GE(changed.top, 50 - static_cast<LONG>(info.yHotspot));
    EXPECT_LE(changed.left, 40 + 1);
    EXPECT_LE(changed.top, 50 + 1);
  }
}

}  // namespace
}  // namespace palvetta
