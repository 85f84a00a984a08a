#pragma once
// When the program started and which of its threads is the main thread: facts the
// report's header and the exception flow need long after start-up, taken once by the
// reporter's start-up on the main thread.

#include <windows.h>

#include <cstdint>
#include <string>

namespace palvetta {

// A per-process kernel object's name: the prefix, "$" and the process id in lower-case
// hexadecimal.
std::wstring PerProcessObjectName(std::wstring_view prefix, DWORD processId);

// Notes the start time; called first thing by the reporter's start-up.
void RecordProgramStart() noexcept;
// The start time in milliseconds of the performance counter (0 before it was recorded).
int64_t ProgramStartMs() noexcept;
// The performance counter now, in the same milliseconds.
int64_t PerformanceMsNow() noexcept;

// The main thread of the process, agreed on by every module that asks: the first asker
// leaves its answer in the mapping "ProcessMainThreadId" + pid (the first thread the
// system lists, else the asker itself) for the life of the process; later askers read
// it. Any failure answers the calling thread.
DWORD FindMainThreadId();

// The id FindMainThreadId found at start-up (remembered by it); the calling thread's
// when it never ran.
DWORD MainThreadId() noexcept;

}  // namespace palvetta
