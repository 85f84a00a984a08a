#pragma once
// The MIME pieces the mail and upload transports share.

#include <string>
#include <string_view>

namespace palvetta {

// The boundary between the parts of a multipart body: made once per process from three
// random numbers below 2^30 (the system's random source), written in decimal one after
// the other.
std::string MimeBoundary();

// The content type by the name's extension, ignoring case: ".txt", ".mbr" and ".ini" are
// text/plain, ".jpg"/".jpeg" image/jpeg, ".png" image/png, ".zip" application/zip,
// anything else application/octet-stream.
std::string MimeTypeOfFile(std::u16string_view fileName);

}  // namespace palvetta
