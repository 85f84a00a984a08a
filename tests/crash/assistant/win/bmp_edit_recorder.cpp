// Stands in for the image editor registered for the "edit" verb of BMP files: notes its
// command line (UTF-8) in the file named by PALVETTA_EDIT_RECORD, then replaces the
// picture it was given with one of 64 x 48 pixels in magenta, as a user's edit saved at
// once would. It opens no console, whose window would cover the page.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 48;

void Put32(std::string& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

void Put16(std::string& bytes, uint16_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8);
}

std::string MagentaBitmap() {
  const uint32_t pixelBytes = kWidth * kHeight * 3;  // rows of 192 bytes need no padding
  std::string bytes = "BM";
  Put32(bytes, 54 + pixelBytes);
  Put32(bytes, 0);
  Put32(bytes, 54);
  Put32(bytes, 40);
  Put32(bytes, kWidth);
  Put32(bytes, kHeight);
  Put16(bytes, 1);
  Put16(bytes, 24);
  for (int i = 0; i < 6; ++i) Put32(bytes, 0);
  for (int i = 0; i < kWidth * kHeight; ++i) bytes += std::string("\xFF\x00\xFF", 3);  // blue, green, red
  return bytes;
}

bool WriteWhole(const wchar_t* path, const std::string& bytes) {
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  return ok;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  wchar_t record[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"PALVETTA_EDIT_RECORD", record, MAX_PATH) == 0 || __argc != 2) return 1;
  const wchar_t* line = GetCommandLineW();
  std::string utf8(WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.pop_back();
  if (!WriteWhole(__wargv[1], MagentaBitmap())) return 2;
  return WriteWhole(record, utf8) ? 0 : 3;
}
