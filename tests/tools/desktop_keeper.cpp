// Keeps a Wine prefix's desktop open until the prefix's server ends: desktop_keeper
// READY_FILE opens a hidden window, creates READY_FILE and waits for messages.
//
// Wine starts the desktop's explorer.exe with the first program that needs a window and
// ends it soon after the last such program. Started by a test, it would hold that test's
// output open for as long as other tests keep the desktop in use; kept open from before
// the first test, it never starts within one.

#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return 1;
  const HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
