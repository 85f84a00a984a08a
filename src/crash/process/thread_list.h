#pragma once
// The threads of a process from the record list that NtQuerySystemInformation gives for
// its class 5 (processes and threads), in the x64 layout. The Windows build asks the
// system (win/process_facts.h); the reading is portable so that it can be checked on any
// buffer.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crash/process/crash_types.h"

namespace palvetta {

// x64 layout: each process record is followed by its thread records.
constexpr size_t kProcessRecordSize = 256;
constexpr size_t kProcessRecordThreadCount = 4;
constexpr size_t kProcessRecordProcessId = 0x50;
constexpr size_t kThreadRecordSize = 80;
constexpr size_t kThreadRecordThreadId = 48;

// A field of a record, read whatever the buffer's alignment.
template <class T>
T RecordField(const uint8_t* record, size_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// Calls visit(record, offset) for each process record in the list's order until it
// returns false. Records are followed by their next-entry offsets (0 ends the list); a
// record that runs past the buffer ends the walk.
template <class Visit>
void ForEachProcessRecord(const uint8_t* records, size_t size, Visit visit) {
  size_t offset = 0;
  while (records && offset <= size && size - offset >= kProcessRecordSize) {
    const uint8_t* record = records + offset;
    if (!visit(record, offset)) return;
    const uint32_t next = RecordField<uint32_t>(record, 0);
    if (next == 0) return;
    offset += next;
  }
}

// The thread ids of the process, in the list's order; empty when the list has no record
// of it. Records are followed by their next-entry offsets (0 ends the list); a record or
// thread that runs past the buffer ends the walk.
TDACardinal ThreadIdsOfProcess(const uint8_t* records, size_t size, uint64_t processId);

}  // namespace palvetta
