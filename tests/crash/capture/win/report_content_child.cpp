// A program with the whole reporter and the shipped settings whose reports show who
// created a thread and which exceptions were being handled when the reported one came:
// report_content_child <report file> <case>. Nothing is shown; the report goes where the
// test wants it, and the ids of the main thread and of an idle worker go beside it (the
// report file's name + ".threads"). It exits 0 when the reported worker ended as the
// case expects.

#include <process.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "crash/capture/win/crash_reporter.h"
#include "crash/settings/win/module_settings.h"

namespace {

constexpr DWORD kCxxExceptionCode = 0x20474343;

volatile int* gUnmapped = reinterpret_cast<int*>(16);
HANDLE gIdleStop = nullptr;
HANDLE gIdleWaiting = nullptr;

extern "C" __attribute__((noinline)) void ReportChildThrowFirstProblem() { throw std::runtime_error("first problem"); }
extern "C" __attribute__((noinline)) void ReportChildThrowSecondProblem() { throw std::logic_error("second problem"); }
extern "C" __attribute__((noinline)) void ReportChildThrowThirdProblem() { throw std::out_of_range("third problem"); }
extern "C" __attribute__((noinline)) void ReportChildWriteNowhere() { *gUnmapped = 1; }

DWORD WINAPI IdleWorker(void*) {
  SetEvent(gIdleWaiting);
  WaitForSingleObject(gIdleStop, INFINITE);
  return 0;
}

extern "C" __attribute__((noinline)) HANDLE ReportChildStartIdleWorker(DWORD* threadId) {
  return CreateThread(nullptr, 0, &IdleWorker, nullptr, 0, threadId);
}

// Two more idle workers, started through the run time: its thread start stands between
// the code that asked for them and CreateThread.
std::atomic<DWORD> gRunTimeWorkerId{0};
std::atomic<DWORD> gStdWorkerId{0};

unsigned __stdcall RunTimeIdleWorker(void*) {
  gRunTimeWorkerId = GetCurrentThreadId();
  WaitForSingleObject(gIdleStop, INFINITE);
  return 0;
}

extern "C" __attribute__((noinline)) HANDLE ReportChildStartRunTimeWorker() {
  return reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &RunTimeIdleWorker, nullptr, 0, nullptr));
}

extern "C" __attribute__((noinline)) std::thread* ReportChildStartStdThread() {
  return new std::thread([] {
    gStdWorkerId = GetCurrentThreadId();
    WaitForSingleObject(gIdleStop, INFINITE);
  });
}

// Each escapes from its worker: a new exception in the handling of the last one.
DWORD WINAPI ThrownWhileHandling(void*) {
  try {
    try {
      ReportChildThrowFirstProblem();
    } catch (const std::runtime_error&) {
      ReportChildThrowSecondProblem();
    }
  } catch (const std::logic_error&) {
    ReportChildThrowThirdProblem();
  }
  return 0;
}

DWORD WINAPI NestedException(void*) {
  try {
    ReportChildThrowFirstProblem();
  } catch (...) {
    std::throw_with_nested(std::logic_error("second problem"));
  }
  return 0;
}

DWORD WINAPI RethrownNestedException(void*) {
  try {
    NestedException(nullptr);
  } catch (const std::logic_error& outer) {
    std::rethrow_if_nested(outer);
  }
  return 0;
}

DWORD WINAPI FaultWhileHandling(void*) {
  try {
    ReportChildThrowFirstProblem();
  } catch (const std::exception&) {
    ReportChildWriteNowhere();
  }
  return 0;
}

DWORD WINAPI FaultingWorker(void*) {
  ReportChildWriteNowhere();
  return 0;
}

// 0 when the worker ended with the code its exception gives.
int RunWorker(LPTHREAD_START_ROUTINE work, DWORD expectedCode) {
  HANDLE worker = CreateThread(nullptr, 0, work, nullptr, 0, nullptr);
  WaitForSingleObject(worker, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(worker, &code);
  CloseHandle(worker);
  return code == expectedCode ? 0 : 5;
}

// A worker that waits while another one crashes; the test finds it by its id.
int CrashBesideAnIdleWorker(const std::wstring& reportFile) {
  gIdleStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gIdleWaiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD idleId = 0;
  const HANDLE idle = ReportChildStartIdleWorker(&idleId);
  const HANDLE runTimeIdle = ReportChildStartRunTimeWorker();
  std::thread* stdIdle = ReportChildStartStdThread();
  WaitForSingleObject(gIdleWaiting, INFINITE);
  while (gRunTimeWorkerId == 0 || gStdWorkerId == 0) Sleep(1);
  if (FILE* ids = _wfopen((reportFile + L".threads").c_str(), L"w")) {
    std::fprintf(ids, "main %lx\nidle %lx\nruntime %lx\nstd %lx\n", GetCurrentThreadId(), idleId,
                 gRunTimeWorkerId.load(), gStdWorkerId.load());
    std::fclose(ids);
  }
  const int result = RunWorker(&FaultingWorker, EXCEPTION_ACCESS_VIOLATION);
  SetEvent(gIdleStop);
  WaitForSingleObject(idle, INFINITE);
  CloseHandle(idle);
  WaitForSingleObject(runTimeIdle, INFINITE);
  CloseHandle(runTimeIdle);
  stdIdle->join();
  delete stdIdle;
  return result;
}

std::u16string Utf16(const wchar_t* text) { return std::u16string(reinterpret_cast<const char16_t*>(text)); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  palvetta::TCrashReporterScope reporter;
  if (argc < 3) return 3;
  const auto settings = palvetta::MainModuleSettings(0);
  if (!settings) return 4;
  settings->SetBugReportFile(Utf16(argv[1]));
  settings->SetGeneralShowSetting(palvetta::ssNothing);
  settings->SetAutoClipboard(false);
  const std::wstring fault = argv[2];
  if (fault == L"idle-worker") return CrashBesideAnIdleWorker(argv[1]);
  if (fault == L"thrown-while-handling") return RunWorker(&ThrownWhileHandling, kCxxExceptionCode);
  if (fault == L"nested") return RunWorker(&NestedException, kCxxExceptionCode);
  if (fault == L"rethrown-nested") return RunWorker(&RethrownNestedException, kCxxExceptionCode);
  if (fault == L"fault-while-handling") return RunWorker(&FaultWhileHandling, EXCEPTION_ACCESS_VIOLATION);
  return 3;
}
