/*
 * Gathers facts about the running process: the module that carries the reporter, the system's
 * process and thread records, this process's thread ids, its loaded modules and module paths. The
 * system records come from NtQuerySystemInformation, looked up at run time in ntdll, into a buffer
 * that grows until the list fits. Modules are found by walking the address space with VirtualQuery
 * and keeping allocations that have a module file name.
 */
#include "crash/process/win/process_facts.h"

#include <memory>

#include "base/path_text.h"
#include "crash/process/thread_list.h"
#include "pe/win/loaded_image.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

HMODULE gOwnModule = nullptr;

constexpr ULONG kSystemProcessInformation = 5;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);
constexpr ULONG kFirstBufferSize = 128 * 1024;
constexpr ULONG kLastBufferSize = 4 * 1024 * 1024;
constexpr DWORD kLongPathChars = 32768;

using TNtQuerySystemInformation = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);

TNtQuerySystemInformation QueryRoutine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll ? reinterpret_cast<TNtQuerySystemInformation>(
                     reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQuerySystemInformation")))
               : nullptr;
}

}  // namespace

void InitOwnModule(HMODULE module) {
  if (!module) {
    // FindModuleOfAddress gets this function's own address, so the module found is the one this
    // code is linked into.
    if (const auto found = FindModuleOfAddress(reinterpret_cast<const void*>(&InitOwnModule))) module = found->Module;
  }
  gOwnModule = module;
}

HMODULE OwnModule() {
  if (!gOwnModule) InitOwnModule();
  return gOwnModule;
}

TSystemProcessList QuerySystemProcessList() {
  const auto query = QueryRoutine();
  if (!query) return {};
  ULONG needed = 0;
  const LONG probe = query(kSystemProcessInformation, nullptr, 0, &needed);
  // The list grows between two calls: twice the size asked for leaves room for that.
  ULONG size = (probe == kStatusInfoLengthMismatch && needed > 0) ? needed * 2 : kFirstBufferSize;
  while (true) {
    TSystemProcessList list;
    list.Records.reset(new (std::nothrow) uint8_t[size]);
    if (!list.Records) return {};
    ULONG returned = 0;
    const LONG status = query(kSystemProcessInformation, list.Records.get(), size, &returned);
    if (status >= 0) {
      // A success that reports no length takes the whole buffer as the list's size.
      list.Size = returned ? returned : size;
      return list;
    }
    // Doubling stops once a buffer of at least 4 MiB has failed: 128 KiB grows to 256 KiB and
    // onward up to 4 MiB, and then the list comes back empty.
    if (status != kStatusInfoLengthMismatch || size >= kLastBufferSize) return {};
    size *= 2;
  }
}

TDACardinal EnumProcessThreads() {
  const TSystemProcessList list = QuerySystemProcessList();
  return ThreadIdsOfProcess(list.Records.get(), list.Size, GetCurrentProcessId());
}

TScopedKernelHandle OpenThreadById(DWORD threadId, DWORD access) {
  return TScopedKernelHandle(OpenThread(access, TRUE, threadId));
}

TDAModule ListLoadedModules() {
  TDAModule modules;
  modules.reserve(16);
  const void* previousBase = nullptr;
  MEMORY_BASIC_INFORMATION region{};
  for (auto* address = static_cast<const uint8_t*>(nullptr);
       VirtualQuery(address, &region, sizeof region) == sizeof region;) {
    // A region counts only when it is committed, accessible, starts its allocation and that
    // allocation was not seen just before; a later region of the same allocation is skipped.
    const bool counts = region.State == MEM_COMMIT && region.Protect != PAGE_NOACCESS &&
                        region.AllocationBase != previousBase && region.AllocationBase == region.BaseAddress;
    if (region.State == MEM_COMMIT) previousBase = region.AllocationBase;
    if (counts) {
      const auto module = static_cast<HMODULE>(region.AllocationBase);
      const std::u16string path = ModuleFileName(module);
      // Allocations without a module file name, such as heap or stack, are dropped here.
      if (!path.empty() && module != nullptr) modules.push_back({module, PathFileName(path), path});
    }
    const auto next = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
    // Stops when the next address does not move forward, as happens when the last region wraps at
    // the top of the address space.
    if (next <= address) break;
    address = next;
  }
  return modules;
}

std::u16string ModuleFileName(HMODULE module) {
  std::u16string path(kLongPathChars, u'\0');
  const DWORD length = GetModuleFileNameW(module, reinterpret_cast<wchar_t*>(path.data()), kLongPathChars);
  // A length equal to the buffer means the path was cut off, which counts as failure just as 0
  // does.
  if (length == 0 || length >= kLongPathChars) return {};
  path.resize(length);
  return path;
}

}  // namespace palvetta
