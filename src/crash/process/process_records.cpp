/*
 * Turns the system's process record list into TProcessRecord values by walking it with
 * ForEachProcessRecord. Each image name is copied out of the buffer only after checking that it
 * lies wholly inside it.
 */
#include "crash/process/process_records.h"

#include <cstring>

#include "crash/process/thread_list.h"

namespace palvetta {
namespace {

std::u16string ImageNameOf(const uint8_t* records, size_t size, const uint8_t* record) {
  // The UNICODE_STRING length counts bytes, so halving it gives UTF-16 units.
  const size_t length = RecordField<uint16_t>(record, kProcessRecordImageLength) / 2;
  const uint64_t address = RecordField<uint64_t>(record, kProcessRecordImageBuffer);
  const uint64_t start = reinterpret_cast<uintptr_t>(records);
  // The name must start inside the buffer, and its bytes must fit before the end. Dividing the
  // bytes left avoids overflowing length*2. Example: size 100, name at offset 96 leaves 4 bytes,
  // so at most 2 units.
  if (length == 0 || address < start || address - start > size || (size - (address - start)) / 2 < length) return {};
  std::u16string name(length, u'\0');
  std::memcpy(name.data(), records + (address - start), length * 2);
  return name;
}

}  // namespace

std::vector<TProcessRecord> ProcessRecordsOf(const uint8_t* records, size_t size) {
  std::vector<TProcessRecord> processes;
  ForEachProcessRecord(records, size, [&](const uint8_t* record, size_t) {
    TProcessRecord process;
    process.ImageName = ImageNameOf(records, size, record);
    process.ProcessId = RecordField<uint64_t>(record, kProcessRecordProcessId);
    process.SessionId = RecordField<uint32_t>(record, kProcessRecordSessionId);
    processes.push_back(std::move(process));
    // Returning true keeps the walk going, so every record yields an entry.
    return true;
  });
  return processes;
}

}  // namespace palvetta
