#include "model/created_file_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/code_page.h"

namespace palvetta {
namespace {

// A code page that writes no byte as ASCII does (each byte one higher), like the few
// whose ASCII letters stand elsewhere: its text is converted as a whole, never copied.
class TShiftedCodePage final : public ICodePage {
 public:
  unsigned Id() const override { return 1; }
  std::string FromUtf8(std::string_view text) const override {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(c + 1);
    return out;
  }
  std::string ToUtf8(std::string_view bytes) const override {
    std::string out(bytes);
    for (char& c : out) c = static_cast<char>(c - 1);
    return out;
  }
};

// Entries of ASCII are copied, the others converted; either way every line break
// becomes CRLF and each entry ends with one, as the whole text converted at once.
TEST(CreatedFileText, EntriesBecomeTheFilesBytes) {
  const TStrings entries = {"@ECHO OFF", "ECHO a\nECHO b\rECHO c\r\n\r\nECHO d", "", "x\r\r\ny\n\r\nz\r",
                            "ECHO \xC3\xBC\r\xE2\x82\xAC\nend", "ECHO \xC3\xBC\r\n"};
  const std::string lines =
      "@ECHO OFF\r\nECHO a\r\nECHO b\r\nECHO c\r\n\r\nECHO d\r\n\r\nx\r\n\r\ny\r\n\r\nz\r\n\r\n"
      "ECHO \xC3\xBC\r\n\xE2\x82\xAC\r\nend\r\nECHO \xC3\xBC\r\n\r\n";
  const TShiftedCodePage shifted;
  const ICodePage* const codePages[] = {&CodePage437(), &Utf8CodePage(), &shifted};
  for (const ICodePage* codePage : codePages) {
    SCOPED_TRACE(codePage->Id());
    TCreatedFileText head(*codePage);
    TCreatedFileText body(*codePage);
    head.Add(entries[0]);
    for (size_t i = 1; i < entries.size(); ++i) body.Add(entries[i]);
    body.AddBefore(head);
    EXPECT_EQ(body.Take(), codePage->FromUtf8(lines));
    EXPECT_EQ(body.Take(), "");
  }
}

}  // namespace
}  // namespace palvetta
