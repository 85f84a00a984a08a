/*
 * Writes a trace answer into a named file mapping, trying the global name before the session-local
 * one, and bounds the copy by both the requester's size and the mapped view's real extent.
 */
#include "crash/capture/win/trace_answer.h"

#include <algorithm>
#include <cstring>

#include "base/win/kernel_handles.h"

namespace palvetta {
namespace {

constexpr wchar_t kGlobalMapName[] = L"Global\\swTraceProcessMap";
constexpr wchar_t kLocalMapName[] = L"swTraceProcessMap";

// The bytes a view holds: whole pages, from its start to the end of the mapping.
size_t ViewSize(const void* view) {
  MEMORY_BASIC_INFORMATION region{};
  // Zero when the query fails or view is not a region start; the caller then writes nothing.
  if (VirtualQuery(view, &region, sizeof region) != sizeof region || region.BaseAddress != view) return 0;
  return region.RegionSize;
}

}  // namespace

bool WriteAnswerToMapping(HANDLE mapping, std::string_view utf8, int32_t size) noexcept {
  if (size < 1) return false;
  const TScopedMappedView view(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (!view) return false;
  const size_t room = std::min(static_cast<size_t>(size), ViewSize(view.Get()));
  if (room == 0) return false;
  // Example: size 10 with a 20-byte text copies 9 bytes and puts the zero at offset 9.
  const size_t length = std::min(utf8.size(), room - 1);
  std::memcpy(view.Get(), utf8.data(), length);
  static_cast<char*>(view.Get())[length] = '\0';
  return true;
}

bool WriteTraceAnswer(std::string_view utf8, int32_t size) noexcept {
  TScopedKernelHandle mapping(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kGlobalMapName));
  if (!mapping) mapping.Reset(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, kLocalMapName));
  return mapping && WriteAnswerToMapping(mapping.Get(), utf8, size);
}

}  // namespace palvetta
