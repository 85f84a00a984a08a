// Registers a mailto command, sends one link through it and puts the registration back.
// Its argument is a UTF-8 file of four NUL-separated fields: the command (empty: none
// registered), recipients, subject and body. Exit code 0 when the mail program started,
// 3 when it did not, 2 on a bad argument.
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/utf.h"
#include "crash/delivery/win/mapi_mail.h"

namespace {

const wchar_t kCommandKey[] = L"mailto\\shell\\open\\command";

bool ReadValue(HKEY key, std::wstring& value) {
  wchar_t text[4096] = {};
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS) {
    return false;
  }
  value = text;
  return true;
}

void WriteValue(HKEY key, const std::wstring& value) {
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::u16string> fields;
  for (size_t start = 0;;) {
    const size_t end = bytes.find('\0', start);
    fields.push_back(palvetta::Utf8ToUtf16(bytes.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (fields.size() != 4) return 2;

  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, kCommandKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return 2;
  }
  std::wstring previous;
  const bool hadPrevious = ReadValue(key, previous);
  if (fields[0].empty()) {
    RegDeleteValueW(key, nullptr);
  } else {
    WriteValue(key, std::wstring(fields[0].begin(), fields[0].end()));
  }
  const bool started = palvetta::SendViaMailto(fields[1], fields[2], fields[3]);
  if (hadPrevious) WriteValue(key, previous);
  else RegDeleteValueW(key, nullptr);
  RegCloseKey(key);
  return started ? 0 : 3;
}
