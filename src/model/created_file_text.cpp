#include "model/created_file_text.h"

#include <algorithm>

namespace palvetta {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool KeepsAscii(const ICodePage& codePage) {
  std::string ascii(128, '\0');
  for (size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<char>(i);
  return codePage.FromUtf8(ascii) == ascii;
}

// The entry with every CR, LF and CRLF written as CRLF, and a CRLF after it. Lines that
// end in CRLF already, nearly all, are copied together with their breaks: an entry costs
// one copy, not one per line, and no library call for a two-character break.
void AppendEntry(std::string& out, std::string_view entry) {
  size_t copyFrom = 0;
  ForEachLineExtent(entry, [&](const TLineExtent& line) {
    const size_t end = line.Start + line.Length;
    if (end + 1 < entry.size() && entry[end] == '\r' && entry[end + 1] == '\n') return;
    out.append(entry.data() + copyFrom, end - copyFrom);
    out.push_back('\r');
    out.push_back('\n');
    copyFrom = end + 1;
  });
}

}  // namespace

TCreatedFileText::TCreatedFileText(const ICodePage& codePage)
    : FCodePage(&codePage), FKeepsAscii(KeepsAscii(codePage)) {}

void TCreatedFileText::Add(std::string_view entry) {
  if (!FKeepsAscii || IsAscii(entry)) {
    AppendEntry(FBytes, entry);
    return;
  }
  // Every line break is ASCII, so the converted entry ends where its text did.
  std::string text;
  AppendEntry(text, entry);
  FBytes += FCodePage->FromUtf8(text);
}

void TCreatedFileText::Add(const TStrings& entries) {
  for (const auto& entry : entries) Add(entry);
}

void TCreatedFileText::AddBefore(const TCreatedFileText& head) { FBytes.insert(0, head.FBytes); }

std::string TCreatedFileText::Take() {
  std::string bytes = FKeepsAscii ? std::move(FBytes) : FCodePage->FromUtf8(FBytes);
  FBytes.clear();
  return bytes;
}

}  // namespace palvetta
