// A reporter that cannot make its thread-name buffer says so and ends the program with
// exit code 1: the child (flow_crash_child.cpp) is started suspended and finds the buffer's
// name taken by a mapping nobody may open.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "crash/process/win/process_start.h"

namespace palvetta {
namespace {

// The child program is looked for in the same folder as this test's own executable.
std::wstring ChildPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return (std::filesystem::path(path).parent_path() / L"flow_crash_child.exe").wstring();
}

// ProcessId is the input to FindBoxOfProcess; Box is filled in by it, and stays null until a
// matching window is found.
struct TFoundBox {
  DWORD ProcessId = 0;
  HWND Box = nullptr;
};

// Returning FALSE stops EnumWindows at the first visible top-level window of the child that has
// the caption "Stackward".
BOOL CALLBACK FindBoxOfProcess(HWND window, LPARAM data) {
  auto* found = reinterpret_cast<TFoundBox*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t caption[64] = {};
  GetWindowTextW(window, caption, 64);
  if (owner == found->ProcessId && IsWindowVisible(window) && std::wstring(caption) == L"Stackward") {
    found->Box = window;
    return FALSE;
  }
  return TRUE;
}

// Joins the text of each child control with "|", so one search covers the whole box. Each
// control's text is cut at 255 characters.
std::wstring TextOfStatic(HWND box) {
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t part[256] = {};
    GetWindowTextW(child, part, 256);
    text += part;
    text += L"|";
  }
  return text;
}

TEST(StartupFailure, NoThreadNameBufferEndsTheProgramWithExitCode1) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::filesystem::path report =
      std::filesystem::path(temp) / ("startup-failure-" + std::to_string(GetCurrentProcessId()) + ".txt");
  std::wstring line = L"\"" + ChildPath() + L"\" \"" + report.wstring() + L"\" worker-av";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // The child starts suspended so the blocking mapping exists before its reporter tries to make
  // its buffer.
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                             &startup, &child))
      << GetLastError();

  // An empty access list: the mapping exists, and no one else may open it.
  SECURITY_DESCRIPTOR descriptor;
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  ACL emptyList;
  // An ACL sized to its header holds no entries. Set as the DACL, it grants no access to anyone
  // else.
  InitializeAcl(&emptyList, sizeof emptyList, ACL_REVISION);
  SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyList, FALSE);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  const HANDLE taken =
      CreateFileMappingW(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0, 4096,
                         PerProcessObjectName(L"StackwardThreadNameBuf", child.dwProcessId).c_str());
  ASSERT_NE(taken, nullptr) << GetLastError();
  ResumeThread(child.hThread);

  TFoundBox found{child.dwProcessId};
  // The loop tries up to 600 times, 100 ms apart: about a minute for the box to show.
  for (int i = 0; i < 600 && !found.Box; ++i) {
    EnumWindows(&FindBoxOfProcess, reinterpret_cast<LPARAM>(&found));
    if (!found.Box) Sleep(100);
  }
  ASSERT_NE(found.Box, nullptr) << "no message box";
  const std::wstring shown = TextOfStatic(found.Box);
  EXPECT_NE(shown.find(L"internal error (opening global buffer)"), std::wstring::npos) << testing::PrintToString(shown);
  // Posting IDOK acts like the user pressing OK, which lets the child go on to exit.
  PostMessageW(found.Box, WM_COMMAND, IDOK, 0);

  // The code stays ~0u if the child has not ended within 60 s. In that case the child is killed
  // and the check fails.
  DWORD code = ~0u;
  if (WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(child.hProcess, &code);
  } else {
    TerminateProcess(child.hProcess, 99);
  }
  EXPECT_EQ(code, 1u);
  EXPECT_FALSE(std::filesystem::exists(report)) << "the program went on to its crash";
  CloseHandle(taken);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
}

}  // namespace
}  // namespace palvetta
