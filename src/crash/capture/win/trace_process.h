#pragma once
// The trace service: another process asks this one for its bug report, without any
// exception, by starting a thread here at the program's exported swTraceProcess with a
// buffer size as the thread's parameter. The thread makes the report itself (the
// exception thread takes no part) as for a freeze: no exception, every thread's state,
// the main thread first. The answer goes into the mapping the requester made (the text
// cut to size - 1 bytes and a zero, trace_answer.h), or onto the clipboard when size is
// below 1.

#include <windows.h>

#include <cstdint>

namespace palvetta {

// What swTraceProcess does; always 0. A missing mapping is no error.
DWORD TraceProcess(int32_t size) noexcept;

}  // namespace palvetta
