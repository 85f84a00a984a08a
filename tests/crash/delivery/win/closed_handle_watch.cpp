/*
 * Counts WinHTTP calls made with a handle that was already closed. WatchClosedHandleUses loads the
 * system copy of winhttp.dll, stores each real function in gOriginals and writes a replacement
 * into the program's import slot, so later calls go through Watched, WatchedClose or
 * WatchedOpenRequest. Each replacement checks the handle against gClosed under gLock before
 * forwarding. A close adds its handle to the set, and a handle newly returned by
 * WinHttpOpenRequest is taken out of it. ClosedHandleUses reads the count, and the watch only sees
 * calls made after it is installed.
 */
#include "closed_handle_watch.h"

#include <windows.h>
#include <winhttp.h>

#include <cstring>
#include <iterator>
#include <mutex>
#include <set>

namespace palvetta {
namespace {

// Guards gClosed and gUses, since the replaced functions may run on any thread.
std::mutex gLock;
std::set<HINTERNET> gClosed;
int gUses = 0;

// Only counts; the call itself still reaches the original function.
void NoteUse(HINTERNET handle) {
  std::lock_guard lock(gLock);
  if (gClosed.count(handle)) ++gUses;
}

// The replaced functions' originals, by their place in kWatched.
void* gOriginals[13] = {};

// One instantiation per slot: Index picks the original from gOriginals, and WatchedOf deduces
// Result and Rest from the real function's type, so the replacement has the same signature and
// WINAPI calling convention.
template <size_t Index, class Result, class... Rest>
Result WINAPI Watched(HINTERNET handle, Rest... rest) {
  NoteUse(handle);
  return reinterpret_cast<Result(WINAPI*)(HINTERNET, Rest...)>(gOriginals[Index])(handle, rest...);
}

template <size_t Index, class Result, class... Rest>
void* WatchedOf(Result(WINAPI*)(HINTERNET, Rest...)) {
  return reinterpret_cast<void*>(&Watched<Index, Result, Rest...>);
}

// The use is noted before the insert, so a second close of the same handle counts as a use; the
// handle is marked closed before the original runs.
BOOL WINAPI WatchedClose(HINTERNET handle) {
  NoteUse(handle);
  {
    std::lock_guard lock(gLock);
    gClosed.insert(handle);
  }
  return reinterpret_cast<decltype(&WinHttpCloseHandle)>(gOriginals[0])(handle);
}

// The erase comes after the original returns because only then is the new value known; a value
// that was closed and is handed out again stops counting.
HINTERNET WINAPI WatchedOpenRequest(HINTERNET connect, LPCWSTR verb, LPCWSTR object, LPCWSTR version,
                                    LPCWSTR referrer, LPCWSTR* types, DWORD flags) {
  const HINTERNET request = reinterpret_cast<decltype(&WinHttpOpenRequest)>(gOriginals[1])(
      connect, verb, object, version, referrer, types, flags);
  std::lock_guard lock(gLock);
  gClosed.erase(request);
  return request;
}

}  // namespace

// The program's slots of these functions: WinHTTP is delay-loaded, so the slots hold the
// loading thunks until the first call, and the watch fills them itself.
extern "C" {
extern void* __imp_WinHttpCloseHandle;
extern void* __imp_WinHttpOpenRequest;
extern void* __imp_WinHttpSendRequest;
extern void* __imp_WinHttpWriteData;
extern void* __imp_WinHttpReceiveResponse;
extern void* __imp_WinHttpQueryHeaders;
extern void* __imp_WinHttpQueryDataAvailable;
extern void* __imp_WinHttpReadData;
extern void* __imp_WinHttpSetOption;
extern void* __imp_WinHttpSetTimeouts;
extern void* __imp_WinHttpAddRequestHeaders;
extern void* __imp_WinHttpSetCredentials;
extern void* __imp_WinHttpQueryAuthSchemes;
}

namespace {

// Slot is the program's import slot to overwrite, Name is looked up with GetProcAddress, and
// Replacement is written into the slot.
struct TWatched {
  void** Slot;
  const char* Name;
  void* Replacement;
};

// Position i must equal the Index given to WatchedOf; close and open-request must stay at 0 and 1
// because WatchedClose and WatchedOpenRequest read gOriginals[0] and gOriginals[1].
const TWatched kWatched[] = {
    {&__imp_WinHttpCloseHandle, "WinHttpCloseHandle", reinterpret_cast<void*>(&WatchedClose)},
    {&__imp_WinHttpOpenRequest, "WinHttpOpenRequest", reinterpret_cast<void*>(&WatchedOpenRequest)},
    {&__imp_WinHttpSendRequest, "WinHttpSendRequest", WatchedOf<2>(&WinHttpSendRequest)},
    {&__imp_WinHttpWriteData, "WinHttpWriteData", WatchedOf<3>(&WinHttpWriteData)},
    {&__imp_WinHttpReceiveResponse, "WinHttpReceiveResponse", WatchedOf<4>(&WinHttpReceiveResponse)},
    {&__imp_WinHttpQueryHeaders, "WinHttpQueryHeaders", WatchedOf<5>(&WinHttpQueryHeaders)},
    {&__imp_WinHttpQueryDataAvailable, "WinHttpQueryDataAvailable", WatchedOf<6>(&WinHttpQueryDataAvailable)},
    {&__imp_WinHttpReadData, "WinHttpReadData", WatchedOf<7>(&WinHttpReadData)},
    {&__imp_WinHttpSetOption, "WinHttpSetOption", WatchedOf<8>(&WinHttpSetOption)},
    {&__imp_WinHttpSetTimeouts, "WinHttpSetTimeouts", WatchedOf<9>(&WinHttpSetTimeouts)},
    {&__imp_WinHttpAddRequestHeaders, "WinHttpAddRequestHeaders", WatchedOf<10>(&WinHttpAddRequestHeaders)},
    {&__imp_WinHttpSetCredentials, "WinHttpSetCredentials", WatchedOf<11>(&WinHttpSetCredentials)},
    {&__imp_WinHttpQueryAuthSchemes, "WinHttpQueryAuthSchemes", WatchedOf<12>(&WinHttpQueryAuthSchemes)},
};

}  // namespace

bool WatchClosedHandleUses() {
  // Restricting the search to System32 takes the originals from the system library.
  const HMODULE library = LoadLibraryExW(L"winhttp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!library) return false;
  for (size_t i = 0; i < std::size(kWatched); ++i) {
    gOriginals[i] = reinterpret_cast<void*>(GetProcAddress(library, kWatched[i].Name));
    DWORD protection = 0;
    // A failed lookup or protection change returns false at once, leaving the slots before it
    // already replaced.
    if (!gOriginals[i] || !VirtualProtect(kWatched[i].Slot, sizeof(void*), PAGE_READWRITE, &protection)) return false;
    *kWatched[i].Slot = kWatched[i].Replacement;
    // Puts back the protection the slot had before.
    VirtualProtect(kWatched[i].Slot, sizeof(void*), protection, &protection);
  }
  return true;
}

int ClosedHandleUses() {
  std::lock_guard lock(gLock);
  return gUses;
}

}  // namespace palvetta
