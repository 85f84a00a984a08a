// The MIME boundary and the content types of attachments.
#include <gtest/gtest.h>

#include "crash/delivery/mime_parts.h"

namespace palvetta {
namespace {

// Only the last extension counts, in any case. txt, mbr and ini give text/plain, jpg and jpeg give
// image/jpeg, and png and zip give their own types. Anything else, including no extension or a dot
// only in a directory name, gives application/octet-stream.
TEST(MimeTypeOfFile, FollowsTheExtensionIgnoringCase) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"bugreport.txt", "text/plain"},       {u"BUGREPORT.MBR", "text/plain"},
      {u"settings.Ini", "text/plain"},        {u"shot.jpg", "image/jpeg"},
      {u"shot.JPEG", "image/jpeg"},           {u"screenshot.png", "image/png"},
      {u"logs.zip", "application/zip"},       {u"core.dmp", "application/octet-stream"},
      {u"README", "application/octet-stream"}, {u"C:\\a.txt\\file", "application/octet-stream"},
      {u"archive.png.zip", "application/zip"}, {u"", "application/octet-stream"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(MimeTypeOfFile(name), type) << type;
}

// A second call returns the same boundary. It holds only digits, between 3 and 30 of them.
TEST(MimeBoundary, IsThreeDecimalNumbersBelow2To30MadeOncePerProcess) {
  const std::string boundary = MimeBoundary();
  EXPECT_EQ(MimeBoundary(), boundary);
  // Three numbers of at most 10 digits each (2^30 - 1 = 1073741823).
  EXPECT_GE(boundary.size(), 3u);
  EXPECT_LE(boundary.size(), 30u);
  EXPECT_EQ(boundary.find_first_not_of("0123456789"), std::string::npos);
}

}  // namespace
}  // namespace palvetta
