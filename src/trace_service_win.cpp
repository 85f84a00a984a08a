// The program's one export. Another process asks for this process's bug report by
// starting a thread here, at swTraceProcess, with the size of its answer buffer as the
// thread's parameter (crash/capture/win/trace_process.h). The requester finds the address
// from the export's RVA and the module's base in this process, since the image loads at
// a different address each time.

#include <windows.h>

#include <cstdint>

#include "crash/capture/win/trace_process.h"

extern "C" __declspec(dllexport) DWORD WINAPI swTraceProcess(void* size) {
  return palvetta::TraceProcess(static_cast<int32_t>(reinterpret_cast<intptr_t>(size)));
}
