/*
 * Fills a buffer with random bytes from BCryptGenRandom, which is looked up in the system folder's
 * bcrypt.dll. There is no other source: when the library or the function is missing, the call
 * fails.
 */
#include "crash/delivery/win/system_random.h"

#include <windows.h>

#include <bcrypt.h>

namespace palvetta {
namespace {

using TGenRandom = NTSTATUS(WINAPI*)(BCRYPT_ALG_HANDLE, PUCHAR, ULONG, ULONG);

TGenRandom GenRandom() {
  // Looked up once, on first use. A missing library or export is kept as null, so every later call
  // fails at once.
  static const TGenRandom function = [] {
    const HMODULE library = LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library == nullptr ? nullptr
                              : reinterpret_cast<TGenRandom>(
                                    reinterpret_cast<void*>(GetProcAddress(library, "BCryptGenRandom")));
  }();
  return function;
}

}  // namespace

bool SystemRandomBytes(void* buffer, size_t size) {
  const TGenRandom generate = GenRandom();
  // ULONG limits one call to 0xFFFFFFFF bytes, so a larger size fails instead of being cut short.
  // NTSTATUS values of zero or above mean success.
  return generate != nullptr && size <= 0xFFFFFFFFu &&
         generate(nullptr, static_cast<PUCHAR>(buffer), static_cast<ULONG>(size), BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

}  // namespace palvetta
