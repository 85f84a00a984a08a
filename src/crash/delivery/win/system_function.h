#pragma once
// Functions taken from libraries of the system folder only: a library planted beside the
// program would see every report sent.

#include <windows.h>

namespace palvetta {

inline HMODULE LoadSystemLibrary(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Sets function to the library's export of that name (null when the library or the export
// is missing); whether it was found.
template <class TFunction>
bool FindSystemFunction(HMODULE library, const char* name, TFunction& function) {
  function = library ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
  return function != nullptr;
}

}  // namespace palvetta
