// Runs a program that may crash and prints its exit code as Windows sees it, for tests
// driven from the Linux side, which cannot trust Wine's Unix exit status after a crash:
//   crash_child_runner <folder> <program> [argument ...]
// starts the program in the folder with the arguments (each quoted) and prints one line:
// "exit code: N" (decimal), "timed out", or "cannot start: ERROR". The program gets 60 s,
// or the seconds in PALVETTA_CHILD_SECONDS for a test that goes through many windows.
// PALVETTA_CHILD_TEMP, when set, is the child's temporary folder (TEMP and TMP): Wine
// sets those from its registry over what the Linux side hands over.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "support/child_process.h"

namespace {

constexpr DWORD kDefaultChildSeconds = 60;

DWORD ChildTimeoutMs() {
  wchar_t text[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"PALVETTA_CHILD_SECONDS", text, 16);
  const unsigned long seconds = length > 0 && length < 16 ? std::wcstoul(text, nullptr, 10) : 0;
  return (seconds > 0 && seconds < 3600 ? seconds : kDefaultChildSeconds) * 1000;
}

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::printf("usage: crash_child_runner FOLDER PROGRAM [ARGUMENT ...]\n");
    return 2;
  }
  std::wstring commandLine = Quoted(argv[2]);
  for (int i = 3; i < argc; ++i) {
    if (std::wstring(argv[i]).find(L'"') != std::wstring::npos) {
      std::printf("cannot start: an argument holds a double quote\n");
      return 2;
    }
    commandLine += L" " + Quoted(argv[i]);
  }
  wchar_t temp[MAX_PATH] = {};
  const DWORD tempLength = GetEnvironmentVariableW(L"PALVETTA_CHILD_TEMP", temp, MAX_PATH);
  if (tempLength > 0 && tempLength < MAX_PATH) {
    SetEnvironmentVariableW(L"TEMP", temp);
    SetEnvironmentVariableW(L"TMP", temp);
  }
  const palvetta::e2e::TChildExit run = palvetta::e2e::RunChildProcess(commandLine, argv[1], ChildTimeoutMs());
  if (!run.Started) {
    std::printf("cannot start: %lu\n", run.StartError);
  } else if (run.TimedOut) {
    std::printf("timed out\n");
  } else {
    std::printf("exit code: %lu\n", run.ExitCode);
  }
  std::fflush(stdout);
  return 0;
}
