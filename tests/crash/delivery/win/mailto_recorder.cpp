// Stands in for a mail program registered for mailto links: writes its whole command line
// as UTF-8 into the file named by PALVETTA_MAILTO_RECORD.
#include <windows.h>

int wmain() {
  wchar_t path[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"PALVETTA_MAILTO_RECORD", path, MAX_PATH) == 0) return 1;
  const wchar_t* line = GetCommandLineW();
  const int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  char* utf8 = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, length));
  WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, length, nullptr, nullptr);
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  DWORD written = 0;
  WriteFile(file, utf8, static_cast<DWORD>(length - 1), &written, nullptr);
  CloseHandle(file);
  return 0;
}
