#pragma once
// What the three bug-tracker uploads share: their files opened with the progress areas
// of a network send, and an XML call POSTed with a file's Base64 in its middle.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "crash/delivery/win/attachment_files.h"

namespace palvetta {

class TWinHttp;

// Opens the files (PrepAttMsg done, ConnMsg current); false, with the last error set,
// when a file was given and none could be opened.
bool OpenTrackerFiles(TWinHttp& http, const std::vector<std::u16string>& files, TOpenedAttachments& opened);

// A file to stream as Base64 between a call's head and tail.
struct TCallFile {
  HANDLE Handle = nullptr;
  uint64_t Size = 0;
};

// POSTs head, the file's Base64 (when file is given) and tail as "text/xml" to url, and
// sends it again (the progress put back) while an answer asks for it. reply is the
// answer's body; false when the server gave no 200.
bool PostXmlCall(TWinHttp& http, std::u16string_view url, const std::string& head, const TCallFile* file,
                 const std::string& tail, std::string& reply);

}  // namespace palvetta
