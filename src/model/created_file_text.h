#pragma once
// The bytes of a created file, put together entry by entry as the generator makes them:
// each entry's line breaks become CRLF, it is written in the batch file's code page and
// ended by CRLF. An entry of ASCII alone, nearly all of a batch file, is copied once,
// straight into the file's bytes: no line is copied into a list first, and no
// temporary string is made for it.

#include <string>
#include <string_view>

#include "base/code_page.h"
#include "base/text.h"

namespace palvetta {

class TCreatedFileText {
 public:
  explicit TCreatedFileText(const ICodePage& codePage);

  void Reserve(size_t bytes) { FBytes.reserve(bytes); }

  void Add(std::string_view entry);
  void Add(const TStrings& entries);
  // What another text of the same code page holds, before this one's entries: in the
  // same bytes when they have room for it.
  void AddBefore(const TCreatedFileText& head);

  // The file's bytes; the text is empty afterwards.
  std::string Take();

 private:
  const ICodePage* FCodePage;
  // Whether the code page writes ASCII as it is. Nearly every one does; for the others
  // the whole text is kept in UTF-8 and converted at once when taken.
  bool FKeepsAscii;
  std::string FBytes;
};

}  // namespace palvetta
