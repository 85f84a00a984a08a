/*
 * Finds the record of one process in the list and collects its thread ids from the thread records
 * that follow it.
 */
#include "crash/process/thread_list.h"

namespace palvetta {

TDACardinal ThreadIdsOfProcess(const uint8_t* records, size_t size, uint64_t processId) {
  TDACardinal ids;
  ForEachProcessRecord(records, size, [&](const uint8_t* record, size_t offset) {
    if (RecordField<uint64_t>(record, kProcessRecordProcessId) != processId) return true;
    const uint32_t count = RecordField<uint32_t>(record, kProcessRecordThreadCount);
    // The number of thread records that fit after the process record; a thread count larger than
    // this stops at the buffer's end. The walk guarantees that the process record itself fits, so
    // this cannot wrap.
    const size_t room = (size - offset - kProcessRecordSize) / kThreadRecordSize;
    for (size_t i = 0; i < count && i < room; ++i) {
      const uint8_t* thread = record + kProcessRecordSize + i * kThreadRecordSize;
      ids.push_back(static_cast<uint32_t>(RecordField<uint64_t>(thread, kThreadRecordThreadId)));
    }
    // Returning false ends the walk after the first matching process.
    return false;
  });
  return ids;
}

}  // namespace palvetta
