#pragma once
// The trace service: another process asks this one for its bug report, without any
// exception, by starting a thread here at the program's exported swTraceProcess with a
// buffer size as the thread's parameter. The thread makes the report itself (the
// exception thread takes no part) as for a freeze: no exception, every thread's state,
// the main thread first. The answer goes as UTF-8 into the mapping the requester made,
// "Global\swTraceProcessMap" else "swTraceProcessMap" (the text cut to size - 1 bytes and
// a zero, never past the mapping's real size: trace_answer.h), or onto the clipboard when
// size is below 1. tests/tools/trace_process.cpp is such a requester.

#include <windows.h>

#include <cstdint>

namespace palvetta {

// What swTraceProcess does; always 0. A missing mapping is no error.
DWORD TraceProcess(int32_t size) noexcept;

}  // namespace palvetta
