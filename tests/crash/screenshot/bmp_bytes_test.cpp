// A screenshot as a BMP file: the headers a viewer reads, then the pixels as stored.
#include <gtest/gtest.h>

#include <cstring>

#include "crash/screenshot/bmp_bytes.h"
#include "sample_images.h"

namespace palvetta {
namespace {

// Reads four bytes in the host's byte order, which matches the file's little-endian fields on a
// little-endian machine.
uint32_t Little32(const std::string& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
uint16_t Little16(const std::string& bytes, size_t at) {
  uint16_t value;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}

TEST(BmpFileBytes, HeadersOfA32BitBottomUpImageThenItsPixels) {
  testing::TTestImage image(3, 2, {1, 2, 3});
  // Rows are 3 × 4 = 12 bytes, so the second stored row, the top one, starts at 54 + 12.
  image.Set(0, 0, {255, 0, 0});  // top left: stored in the last row
  const std::string bmp = BmpFileBytes(image.View());
  // 54 is the 14-byte file header plus the 40-byte info header; 24 is 3 × 2 pixels at 4 bytes
  // each.
  ASSERT_EQ(bmp.size(), 54u + 24u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  const struct {
    size_t Offset;
    uint32_t Value;
    const char* Field;
  } fields[] = {{2, 78, "file size"}, {6, 0, "reserved"}, {10, 54, "pixel offset"}, {14, 40, "info header size"},
                {18, 3, "width"}, {22, 2, "height, positive: bottom-up"}, {30, 0, "compression"},
                {34, 24, "image size"}, {38, 0, "x resolution"}, {42, 0, "y resolution"}, {46, 0, "colours used"},
                {50, 0, "colours important"}};
  for (const auto& f : fields) EXPECT_EQ(Little32(bmp, f.Offset), f.Value) << f.Field;
  EXPECT_EQ(Little16(bmp, 26), 1) << "planes";
  EXPECT_EQ(Little16(bmp, 28), 32) << "bits per pixel";
  // The red top-left pixel opens the last stored row, written blue first.
  EXPECT_EQ(bmp.substr(54 + 12, 4), std::string("\x00\x00\xFF\x00", 4)) << "blue, green, red, unused";
  // The first stored row is the bottom one, still the fill {1, 2, 3}, so its first pixel reads 03
  // 02 01 00.
  EXPECT_EQ(bmp.substr(54, 4), std::string("\x03\x02\x01\x00", 4));
}

// Zero width with a non-zero height still gives no bytes at all.
TEST(BmpFileBytes, NothingForAnEmptyImage) {
  testing::TTestImage empty(0, 5);
  EXPECT_EQ(BmpFileBytes(empty.View()), "");
}

}  // namespace
}  // namespace palvetta
