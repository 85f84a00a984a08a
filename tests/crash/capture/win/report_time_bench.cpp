// One run of the crash report's time: a worker thread writes through an unmapped pointer
// with the whole reporter running and the shipped settings, except that nothing is shown
// and the report goes to the file named on the command line. The crashed worker waits in
// the unhandled-exception filter until the exception thread has written the report, and
// only then ends; so the time from just before the fault to the worker's end covers
// everything up to the report file being complete (and a little more: the thread's exit).
// One crash per process, as a user's program has it: scripts/bench_reporter.sh runs this
// program again and again. Prints "report_ms=<milliseconds>"; exit code 0 when the
// worker ended with the access violation's code and the report file holds the report.
// With a thread count, that many more threads wait a few calls deep while the report is
// made, so that it traces them all.
//
//   report_time_bench <report file> [waiting threads]

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "crash/capture/win/crash_reporter.h"
#include "crash/settings/win/module_settings.h"

namespace {

volatile int* gUnmapped = reinterpret_cast<int*>(16);
LARGE_INTEGER gBeforeFault{};

__attribute__((noinline)) void WriteThroughUnmappedPointer() { *gUnmapped = 1; }

DWORD WINAPI FaultingWorker(void*) {
  QueryPerformanceCounter(&gBeforeFault);
  WriteThroughUnmappedPointer();
  return 0;
}

HANDLE gStopWaiting = nullptr;

__attribute__((noinline)) DWORD WaitDeeper(int levels) {
  if (levels > 0) return WaitDeeper(levels - 1) + 1;
  return WaitForSingleObject(gStopWaiting, INFINITE);
}

DWORD WINAPI WaitingThread(void* levels) { return WaitDeeper(static_cast<int>(reinterpret_cast<intptr_t>(levels))); }

LONGLONG FileSize(const wchar_t* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return -1;
  return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  palvetta::TCrashReporterScope reporter;
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: report_time_bench <report file> [waiting threads]\n");
    return 2;
  }
  const int waitingCount = argc == 3 ? _wtoi(argv[2]) : 0;
  const auto settings = palvetta::MainModuleSettings(0);
  if (!settings || !settings->Enabled()) return 3;
  settings->SetBugReportFile(std::u16string(reinterpret_cast<const char16_t*>(argv[1])));
  settings->SetGeneralShowSetting(palvetta::ssNothing);
  settings->SetFilter1ShowSetting(palvetta::ssNothing);
  settings->SetAutoClipboard(false);
  DeleteFileW(argv[1]);

  gStopWaiting = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<HANDLE> waiting;
  for (int i = 0; i < waitingCount; ++i) {
    waiting.push_back(CreateThread(nullptr, 0, &WaitingThread, reinterpret_cast<void*>(intptr_t{i % 8}), 0, nullptr));
  }
  Sleep(waitingCount > 0 ? 200 : 0);  // all of them waiting before the fault

  HANDLE worker = CreateThread(nullptr, 0, &FaultingWorker, nullptr, 0, nullptr);
  if (!worker) return 4;
  WaitForSingleObject(worker, INFINITE);
  LARGE_INTEGER ended{};
  LARGE_INTEGER frequency{};
  QueryPerformanceCounter(&ended);
  QueryPerformanceFrequency(&frequency);
  DWORD code = 0;
  GetExitCodeThread(worker, &code);
  CloseHandle(worker);
  SetEvent(gStopWaiting);
  for (HANDLE thread : waiting) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  if (code != EXCEPTION_ACCESS_VIOLATION) {
    std::fprintf(stderr, "the worker ended with 0x%lx, not with its access violation\n", code);
    return 5;
  }
  if (FileSize(argv[1]) <= 0) {
    std::fprintf(stderr, "no report in the report file\n");
    return 6;
  }
  const double ms = 1000.0 * static_cast<double>(ended.QuadPart - gBeforeFault.QuadPart) /
                    static_cast<double>(frequency.QuadPart);
  std::printf("report_ms=%.1f\n", ms);
  return 0;
}
