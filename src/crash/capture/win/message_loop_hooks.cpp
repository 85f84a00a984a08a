/*
 * Swaps GetMessageW/A and PeekMessageW/A in the import tables of the loaded modules for wrappers.
 * Each wrapper runs PauseMeEventually and then forwards to the real user32 function. kHooks pairs
 * each saved-original slot with its export name and its replacement. Install resolves all four
 * originals before it patches anything, and removal patches the replacements back to those
 * originals.
 */
#include "crash/capture/win/message_loop_hooks.h"

#include <windows.h>

#include "crash/capture/win/thread_pause.h"
#include "crash/process/win/import_patch.h"
#include "crash/process/win/process_facts.h"

namespace palvetta {
namespace {

using TGetMessage = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT);
using TPeekMessage = BOOL(WINAPI*)(LPMSG, HWND, UINT, UINT, UINT);

TGetMessage gGetMessageW = nullptr;
TGetMessage gGetMessageA = nullptr;
TPeekMessage gPeekMessageW = nullptr;
TPeekMessage gPeekMessageA = nullptr;

// The pause check runs before the real call. A thread already blocked inside GetMessage therefore
// passes it only after that call returns and its loop asks for the next message.
BOOL WINAPI HookedGetMessageW(LPMSG message, HWND window, UINT first, UINT last) {
  PauseMeEventually();
  return gGetMessageW(message, window, first, last);
}

BOOL WINAPI HookedGetMessageA(LPMSG message, HWND window, UINT first, UINT last) {
  PauseMeEventually();
  return gGetMessageA(message, window, first, last);
}

BOOL WINAPI HookedPeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
  PauseMeEventually();
  return gPeekMessageW(message, window, first, last, remove);
}

BOOL WINAPI HookedPeekMessageA(LPMSG message, HWND window, UINT first, UINT last, UINT remove) {
  PauseMeEventually();
  return gPeekMessageA(message, window, first, last, remove);
}

struct THook {
  void** Original;
  const char* Name;
  void* Replacement;
};

const THook kHooks[] = {
    {reinterpret_cast<void**>(&gGetMessageW), "GetMessageW", reinterpret_cast<void*>(&HookedGetMessageW)},
    {reinterpret_cast<void**>(&gGetMessageA), "GetMessageA", reinterpret_cast<void*>(&HookedGetMessageA)},
    {reinterpret_cast<void**>(&gPeekMessageW), "PeekMessageW", reinterpret_cast<void*>(&HookedPeekMessageW)},
    {reinterpret_cast<void**>(&gPeekMessageA), "PeekMessageA", reinterpret_cast<void*>(&HookedPeekMessageA)},
};

bool gInstalled = false;

}  // namespace

// If any export is missing, this returns false with no import patched, though earlier slots keep
// the addresses already found.
bool InstallMessageLoopHooks() {
  if (gInstalled) return true;
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (!user32) return false;
  for (const THook& hook : kHooks) {
    *hook.Original = reinterpret_cast<void*>(GetProcAddress(user32, hook.Name));
    if (!*hook.Original) return false;
  }
  const TDAModule modules = ListLoadedModules();
  // Only the modules listed at this moment are patched.
  for (const THook& hook : kHooks) PatchAllImports(modules, *hook.Original, hook.Replacement);
  gInstalled = true;
  return true;
}

void RemoveMessageLoopHooks() {
  if (!gInstalled) return;
  // The flag is cleared first, so a repeated call returns at once.
  gInstalled = false;
  const TDAModule modules = ListLoadedModules();
  // The originals stay known: a thread may still be inside a hook.
  for (const THook& hook : kHooks) PatchAllImports(modules, hook.Replacement, *hook.Original);
}

}  // namespace palvetta
