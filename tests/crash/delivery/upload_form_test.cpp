// The parts of a multipart/form-data upload.
#include <gtest/gtest.h>

#include "crash/delivery/upload_form.h"

namespace palvetta {
namespace {

// Each case pairs a content with PlainUtf8. An é fits Latin-1, so "café" goes as iso-8859-1 bytes;
// a € does not, so it goes as UTF-8. With PlainUtf8 false the part also names a transfer encoding:
// 8bit for Latin-1 and base64 for UTF-8, where "€ 5" is the bytes E2 82 AC 20 35, giving
// "4oKsIDU=".
TEST(FormFieldPart, LabelsLatin1AsSuchAndSendsAnythingBeyondAsUtf8) {
  const struct {
    std::u16string Content;
    bool PlainUtf8;
    std::string Expected;
  } cases[] = {
      {u"caf\u00e9", true,
       "\r\n--B\r\nContent-Disposition: form-data; name=\"F\"\r\nContent-Type: text/plain; "
       "charset=\"iso-8859-1\"\r\n\r\ncaf\xe9"},
      {u"caf\u00e9", false,
       "\r\n--B\r\nContent-Disposition: form-data; name=\"F\"\r\nContent-Type: text/plain; "
       "charset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: 8bit\r\n\r\ncaf\xe9"},
      {u"\u20ac 5", true,
       "\r\n--B\r\nContent-Disposition: form-data; name=\"F\"\r\nContent-Type: text/plain; "
       "charset=\"utf-8\"\r\n\r\n\xe2\x82\xac 5"},
      {u"\u20ac 5", false,
       "\r\n--B\r\nContent-Disposition: form-data; name=\"F\"\r\nContent-Type: text/plain; "
       "charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n\r\n4oKsIDU="},
  };
  // Boundary "B" and field "F" keep the expected texts short; each part begins with CRLF before
  // its dash-dash boundary.
  for (const auto& c : cases) EXPECT_EQ(FormFieldPart("B", u"F", c.Content, c.PlainUtf8), c.Expected);
}

// A name that fits Latin-1 and has no quote, backslash or line break stays as Latin-1 bytes.
// Anything else becomes a B-encoded UTF-8 word, so a CRLF cannot start a new header and a quote
// cannot end the filename parameter early.
TEST(EncodeHeaderWord, KeepsPlainNamesAndEncodesWhatWouldBreakTheQuotedParameter) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"bugreport.txt", "bugreport.txt"},
      {u"r\u00e9sum\u00e9.txt", "r\xe9sum\xe9.txt"},
      {u"\u043e\u0442\u0447\u0451\u0442.txt", "=?UTF-8?B?0L7RgtGH0ZHRgi50eHQ=?="},
      {u"a\"b", "=?UTF-8?B?YSJi?="},
      {u"a\r\nX: y", "=?UTF-8?B?YQ0KWDogeQ==?="},
      {u"a\\b", "=?UTF-8?B?YVxi?="},
  };
  for (const auto& [text, word] : cases) EXPECT_EQ(EncodeHeaderWord(text), word);
}

TEST(FormFilePartHead, Is102BytesBesidesBoundaryAndNames) {
  const std::string head = FormFilePartHead("1234", u"BugReport", u"bugreport.txt");
  EXPECT_EQ(head,
            "\r\n--1234\r\nContent-Disposition: form-data; name=\"BugReport\"; filename=\"bugreport.txt\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n");
  // The head's length is its 102 fixed bytes plus the boundary (4), field name (9) and file name
  // (13).
  EXPECT_EQ(head.size(), 102u + 4 + 9 + 13);
  EXPECT_EQ(FormClosingPart("1234"), "\r\n--1234--\r\n");
  // CRLF, two dashes, the boundary, two dashes and CRLF: 8 fixed bytes plus the 4 of the boundary.
  EXPECT_EQ(FormClosingPart("1234").size(), 4u + 8);
  EXPECT_EQ(FormContentTypeHeader("1234"), "Content-Type: multipart/form-data; boundary=1234");
}

TEST(BareMailAddress, LeavesTheAddressAlone) {
  // Only the text inside the angle brackets is kept; without brackets the whole text is the
  // address, and empty stays empty.
  EXPECT_EQ(BareMailAddress(u"Ann Lee <ann@x.org>"), u"ann@x.org");
  EXPECT_EQ(BareMailAddress(u"ann@x.org"), u"ann@x.org");
  EXPECT_EQ(BareMailAddress(u""), u"");
}

}  // namespace
}  // namespace palvetta
