#pragma once
// Asks a running program for its bug report the way any other process can: makes the
// answer mapping "swTraceProcessMap", starts a thread in the program at its export
// swTraceProcess with the size as the thread's parameter, waits for the thread and reads
// the mapping. (With a size below 1 the answer is on the clipboard: clipboard_text.h.)

#include <windows.h>

#include <cstdint>
#include <string>

namespace palvetta {

struct TTraceRequest {
  DWORD ProcessId = 0;
  int32_t Size = 0;          // the thread's parameter
  uint32_t MappingSize = 0;  // bytes of the mapping made for the answer; 0: none is made
  DWORD TimeoutMs = 60000;   // the longest wait for the thread
};

struct TTraceAnswer {
  std::string Error;        // why there is no answer; empty when the thread ended
  DWORD ExitCode = 0;       // the thread's
  // The mapping's bytes as the system maps them, whole pages (none without a mapping).
  std::string Mapping;
};

// The address of swTraceProcess in the process: the export's RVA in the program's file
// plus the base its image has in that process. 0 (and why in error) when not found.
uint64_t TraceEntryAddress(DWORD processId, std::string& error);

TTraceAnswer RequestTrace(const TTraceRequest& request);

// The mapping's text up to its first zero byte (all of it without one).
std::string AnswerText(const std::string& mapping);

}  // namespace palvetta
