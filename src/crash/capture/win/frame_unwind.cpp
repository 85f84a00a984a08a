/*
 * Moves a context outward frame by frame using the system's unwind lookup, and finds the module
 * that holds an address.
 */
#include "crash/capture/win/frame_unwind.h"

namespace palvetta {

bool UnwindFrames(CONTEXT& context, int frames) noexcept {
  for (int i = 0; i < frames; ++i) {
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    // A function with no entry, or a return address of zero, stops the walk with false; the
    // context keeps the frames already unwound.
    if (!function) return false;
    void* handlerData = nullptr;
    DWORD64 establisher = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context, &handlerData, &establisher,
                     nullptr);
    if (context.Rip == 0) return false;
  }
  return true;
}

HMODULE ModuleOfAddress(uint64_t address) noexcept {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(address), &module)) {
    return nullptr;
  }
  return module;
}

}  // namespace palvetta
