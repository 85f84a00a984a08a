#pragma once
// The processes of the record list that NtQuerySystemInformation gives for its class 5
// (processes and threads), in the x64 layout of thread_list.h: each one's image name, id
// and session. Portable, so that the reading can be checked on any buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace palvetta {

constexpr size_t kProcessRecordImageLength = 0x38;  // bytes, of a UNICODE_STRING
constexpr size_t kProcessRecordImageBuffer = 0x40;  // its address
constexpr size_t kProcessRecordSessionId = 0x64;

struct TProcessRecord {
  std::u16string ImageName;  // empty for the idle process, which has none
  uint64_t ProcessId = 0;
  uint32_t SessionId = 0;
};

// The processes in the list's order. A name is read only where its address lies inside
// the buffer (the system points into the list it returns); one that does not, counts as
// none. Records follow their next-entry offsets (0 ends the list); a record that runs
// past the buffer ends the walk.
std::vector<TProcessRecord> ProcessRecordsOf(const uint8_t* records, size_t size);

}  // namespace palvetta
