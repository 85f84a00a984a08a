/*
 * Keeps the program's start time in performance-counter milliseconds and decides the process's
 * main thread. FindMainThreadId shares its answer through a named, page-file-backed mapping per
 * process id, so that each module that asks reads the record the first one wrote. The first handle
 * that creates the mapping is kept open in gMainThreadMapping for the life of the process, while
 * every other handle is closed right away. MainThreadId returns the remembered id and never calls
 * the system.
 */
#include "crash/process/win/process_start.h"

#include "base/number_text.h"
#include "crash/process/win/process_facts.h"

namespace palvetta {
namespace {

// Written once by the start-up and read later without a lock.
volatile int64_t gStartMs = 0;
volatile DWORD gMainThreadId = 0;
// The mapping this process made stays open until the process ends: later askers (other
// modules) find it through its name.
HANDLE gMainThreadMapping = nullptr;

struct TMainThreadRecord {
  DWORD ProcessId;
  DWORD MainThreadId;
};

DWORD FirstListedThread() {
  const TDACardinal threads = EnumProcessThreads();
  // The first thread in the system's list is taken as the main one; with no list, the caller
  // stands in.
  return threads.empty() ? GetCurrentThreadId() : threads.front();
}

}  // namespace

std::wstring PerProcessObjectName(std::wstring_view prefix, DWORD processId) {
  const std::string id = CardToHexPadA(processId);
  std::wstring name(prefix);
  name.append(id.begin(), id.end());
  return name;
}

void RecordProgramStart() noexcept { gStartMs = PerformanceMsNow(); }

int64_t ProgramStartMs() noexcept { return gStartMs; }

int64_t PerformanceMsNow() noexcept {
  LARGE_INTEGER counter{};
  LARGE_INTEGER frequency{};
  // Frequencies below 1000 would make the divisor 0, so these, like failing queries, fall back to
  // GetTickCount64.
  if (!QueryPerformanceCounter(&counter) || !QueryPerformanceFrequency(&frequency) || frequency.QuadPart < 1000) {
    return static_cast<int64_t>(GetTickCount64());
  }
  // For example, a frequency of 10,000,000 gives a divisor of 10,000, so a counter of 50,000,000
  // reads as 5,000 ms.
  return counter.QuadPart / (frequency.QuadPart / 1000);
}

DWORD FindMainThreadId() {
  DWORD found = GetCurrentThreadId();
  const DWORD processId = GetCurrentProcessId();
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(TMainThreadRecord),
                                      PerProcessObjectName(L"ProcessMainThreadId", processId).c_str());
  if (mapping) {
    // ERROR_ALREADY_EXISTS means another asker made the mapping first, so its record is read
    // instead of written.
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (auto* record = static_cast<TMainThreadRecord*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))) {
      // A record for this process with a thread id set is taken as it is; otherwise this caller
      // fills it.
      if (existed && record->ProcessId == processId && record->MainThreadId != 0) {
        found = record->MainThreadId;
      } else {
        found = FirstListedThread();
        record->MainThreadId = found;
        record->ProcessId = processId;
      }
      UnmapViewOfFile(record);
    }
    // Only the first creator in this module keeps its handle, which keeps the named mapping alive
    // after this call.
    if (existed || gMainThreadMapping) {
      CloseHandle(mapping);
    } else {
      gMainThreadMapping = mapping;
    }
  }
  gMainThreadId = found;
  return found;
}

DWORD MainThreadId() noexcept {
  const DWORD known = gMainThreadId;
  // Before FindMainThreadId has run, the calling thread answers.
  return known ? known : GetCurrentThreadId();
}

}  // namespace palvetta
