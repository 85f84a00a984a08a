/*
 * Makes the named answer mapping before anything else and keeps it open until the answer is read.
 * RequestTrace then finds the entry with TraceEntryAddress, opens the process, starts a thread
 * there with Size as its parameter, waits for it and copies the mapping out. Each failure leaves
 * its reason in Error.
 */
#include "support/trace_request.h"

#include <tlhelp32.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "base/win/kernel_handles.h"
#include "pe/pe_exports.h"
#include "pe/pe_image.h"

namespace palvetta {
namespace {

constexpr wchar_t kMappingName[] = L"swTraceProcessMap";
constexpr char kEntryName[] = "swTraceProcess";

// GetLastError is read here, so this must be called right after the call that failed.
std::string WithError(const char* what) { return std::string(what) + ": error " + std::to_string(GetLastError()); }

}  // namespace

uint64_t TraceEntryAddress(DWORD processId, std::string& error) {
  // The first module of the snapshot is the program's image.
  const TScopedKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  if (!snapshot || !Module32FirstW(snapshot.Get(), &module)) {
    error = WithError("no module snapshot of the process");
    return 0;
  }
  std::ifstream file(module.szExePath, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const auto image = TPeImage::Open(bytes.data(), bytes.size(), TPeLayout::plFile);
  const auto exports = image ? ReadExportDirectory(*image) : std::nullopt;
  // A missing image, export directory or export all end as rva 0.
  const uint32_t rva = exports ? ExportRvaByName(*image, *exports, kEntryName) : 0;
  if (rva == 0) {
    error = "the program's file exports no " + std::string(kEntryName);
    return 0;
  }
  // Example: a module base of 0x140000000 and an RVA of 0x1234 give 0x140001234.
  return reinterpret_cast<uint64_t>(module.modBaseAddr) + rva;
}

TTraceAnswer RequestTrace(const TTraceRequest& request) {
  TTraceAnswer answer;
  TScopedKernelHandle mapping;
  TScopedMappedView view;
  if (request.MappingSize > 0) {
    mapping.Reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, request.MappingSize,
                                     kMappingName));
    if (!mapping) {
      answer.Error = WithError("cannot make the mapping");
      return answer;
    }
    view.Reset(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
    if (!view) {
      answer.Error = WithError("cannot map the mapping");
      return answer;
    }
  }
  const uint64_t entry = TraceEntryAddress(request.ProcessId, answer.Error);
  if (entry == 0) return answer;
  const TScopedKernelHandle process(OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                                    PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ,
                                                FALSE, request.ProcessId));
  if (!process) {
    answer.Error = WithError("cannot open the process");
    return answer;
  }
  const TScopedKernelHandle thread(CreateRemoteThread(
      process.Get(), nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(entry),
      reinterpret_cast<void*>(static_cast<intptr_t>(request.Size)), 0, nullptr));
  if (!thread) {
    answer.Error = WithError("cannot start the thread");
    return answer;
  }
  // On a timeout no exit code or mapping is read, and the thread is not stopped.
  if (WaitForSingleObject(thread.Get(), request.TimeoutMs) != WAIT_OBJECT_0) {
    answer.Error = "the thread did not end within " + std::to_string(request.TimeoutMs) + " ms";
    return answer;
  }
  GetExitCodeThread(thread.Get(), &answer.ExitCode);
  if (view) {
    // All the system maps, which may be more than was asked for (whole pages).
    MEMORY_BASIC_INFORMATION region{};
    const size_t size =
        VirtualQuery(view.Get(), &region, sizeof region) == sizeof region ? region.RegionSize : request.MappingSize;
    answer.Mapping.assign(static_cast<const char*>(view.Get()), size);
  }
  return answer;
}

// Without a zero byte, find returns npos and substr takes everything.
std::string AnswerText(const std::string& mapping) { return mapping.substr(0, mapping.find('\0')); }

}  // namespace palvetta
