// A program that crashes as its command line says, with the whole reporter running and
// the shipped settings, except that nothing is shown and the report goes where the test
// wants it: flow_crash_child <report file> <fault> [restart]. It exits 0 when the reporter
// lets it go on.

#include <windows.h>

#include <stdexcept>
#include <string>

#include "crash/capture/win/crash_reporter.h"
#include "crash/capture/win/exception_request.h"
#include "crash/capture/win/exception_thread.h"
#include "crash/capture/win/restart_close.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"

// The class the shipped settings' first filter names: no bug report for it.
class EDBEditError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace {

volatile int* gUnmapped = reinterpret_cast<int*>(16);

__attribute__((noinline)) void WriteThroughUnmappedPointer() { *gUnmapped = 1; }

volatile bool gDeeper = true;

__attribute__((noinline)) int RecurseWithoutEnd(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (!gDeeper) return frame[0];
  return RecurseWithoutEnd(depth + 1) + frame[0];
}

DWORD WINAPI OverflowingWorker(void*) { return static_cast<DWORD>(RecurseWithoutEnd(0)); }

DWORD WINAPI FaultingWorker(void*) {
  WriteThroughUnmappedPointer();
  return 0;
}

// 0 when the worker ended with its exception's code.
int RunFaultingWorker(LPTHREAD_START_ROUTINE work = &FaultingWorker, DWORD expectedCode = EXCEPTION_ACCESS_VIOLATION) {
  HANDLE worker = CreateThread(nullptr, 0, work, nullptr, 0, nullptr);
  WaitForSingleObject(worker, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(worker, &code);
  CloseHandle(worker);
  return code == expectedCode ? 0 : 5;
}

std::u16string Utf16(const wchar_t* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  palvetta::TCrashReporterScope reporter;
  if (argc < 3) return 3;
  const std::wstring fault = argv[2];
  const bool restart = argc > 3 && std::wstring(argv[3]) == L"restart";
  // A restarted instance finds the report of its predecessor, notes its command line and
  // current folder beside it and ends.
  if (restart && GetFileAttributesW(argv[1]) != INVALID_FILE_ATTRIBUTES) {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::wstring note = std::wstring(GetCommandLineW()) + L"\n" + folder;
    HANDLE file = CreateFileW((std::wstring(argv[1]) + L".restarted").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              0, nullptr);
    DWORD written = 0;
    WriteFile(file, note.data(), static_cast<DWORD>(note.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return 0;
  }
  const auto settings = palvetta::MainModuleSettings(0);
  if (!settings) return 4;
  settings->SetBugReportFile(Utf16(argv[1]));
  settings->SetGeneralShowSetting(palvetta::ssNothing);
  settings->SetFilter1ShowSetting(palvetta::ssNothing);
  settings->SetAutoClipboard(false);
  settings->SetAutoRestart(restart ? 1 : 0);
  if (fault == L"worker-av") return RunFaultingWorker();
  if (fault == L"worker-overflow") return RunFaultingWorker(&OverflowingWorker, EXCEPTION_STACK_OVERFLOW);
  if (fault == L"main-overflow") return RecurseWithoutEnd(0);
  if (fault == L"filtered") {
    try {
      throw EDBEditError("edit error");
    } catch (...) {
      palvetta::ReportEscapedException(true);
    }
    return 0;
  }
  if (fault == L"two-workers") {
    // Both fault at once; the second is processed after the first and counted as its
    // repeat.
    HANDLE workers[2];
    for (HANDLE& worker : workers) worker = CreateThread(nullptr, 0, &FaultingWorker, nullptr, CREATE_SUSPENDED, nullptr);
    for (HANDLE worker : workers) ResumeThread(worker);
    WaitForMultipleObjects(2, workers, TRUE, INFINITE);
    int failures = 0;
    for (HANDLE worker : workers) {
      DWORD code = 0;
      GetExitCodeThread(worker, &code);
      if (code != EXCEPTION_ACCESS_VIOLATION) ++failures;
      CloseHandle(worker);
    }
    return failures == 0 ? 0 : 5;
  }
  if (fault == L"faulting-presenter") {
    // The presenter's own fault ends its step; the report is still saved.
    palvetta::TExceptionActions actions;
    actions.Show = [](const std::shared_ptr<palvetta::TISWException>&) { WriteThroughUnmappedPointer(); };
    palvetta::SetExceptionActions(actions);
    return RunFaultingWorker();
  }
  if (fault == L"exception-thread-gone") {
    // The pipe still takes the request, but nobody reads it: the worker processes its own.
    TerminateThread(palvetta::ExceptionThreadHandle(), 0);
    WaitForSingleObject(palvetta::ExceptionThreadHandle(), INFINITE);
    return RunFaultingWorker();
  }
  if (fault == L"pipe-closed") {
    // The exception thread's pipe takes no request: the worker processes its own.
    palvetta::CloseExceptionPipeWriter();
    return RunFaultingWorker();
  }
  if (fault == L"quit-while-waiting") {
    // A quit already queued when the main thread starts to wait for its exception.
    PostQuitMessage(7);
    try {
      throw std::runtime_error("escaped from a window procedure");
    } catch (...) {
      palvetta::ReportEscapedException(true);
    }
    // The report is there: the quit did not end the wait early; and it is still queued.
    if (GetFileAttributesW(argv[1]) == INVALID_FILE_ATTRIBUTES) return 7;
    MSG message;
    if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return 8;
    return message.wParam == 7 ? 0 : 9;
  }
  if (fault == L"restart-impossible") {
    palvetta::RestartProcess(L"\"Z:\\no such folder\\no such program.exe\"", true);
  }
  if (fault == L"main-av") {
    WriteThroughUnmappedPointer();
    return 6;
  }
  return 3;
}
