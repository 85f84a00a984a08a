#pragma once
// The parts of a multipart/form-data upload: a text field, the head of a file part, the
// closing part. The body is the field parts, then each file's head and bytes, then the
// closing part; every part starts with CRLF, "--" and the boundary.

#include <string>
#include <string_view>

namespace palvetta {

// Whether a text needs UTF-8 on the wire: it holds a character beyond ISO-8859-1, which
// is what a text that does not is labelled as.
bool NeedsUtf8(std::u16string_view text);

// A name for a Content-Disposition parameter: its ISO-8859-1 bytes, or an encoded word
// ("=?UTF-8?B?...?=") when it needs UTF-8 or holds a quote, a backslash or a control
// character that would end or break the quoted parameter.
std::string EncodeHeaderWord(std::u16string_view text);

// A text field. One that needs UTF-8 goes as UTF-8 with charset "utf-8" (raw with
// plainUtf8, else Base64 with "Content-Transfer-Encoding: base64"); any other as its
// ISO-8859-1 bytes, charset "iso-8859-1" ("8bit"). plainUtf8 also leaves out every
// transfer-encoding line.
std::string FormFieldPart(std::string_view boundary, std::u16string_view name, std::u16string_view content,
                          bool plainUtf8);

// The head of a file part: field name and file name, application/octet-stream; the
// file's bytes follow it.
std::string FormFilePartHead(std::string_view boundary, std::u16string_view field, std::u16string_view fileName);

std::string FormClosingPart(std::string_view boundary);

// The request's content type header.
std::string FormContentTypeHeader(std::string_view boundary);

// The bare address of a mail address text ("Ann <a@x.org>" gives "a@x.org").
std::u16string BareMailAddress(std::u16string_view address);

}  // namespace palvetta
