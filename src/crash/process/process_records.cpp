#include "crash/process/process_records.h"

#include <cstring>

#include "crash/process/thread_list.h"

namespace palvetta {
namespace {

template <class T>
T ReadAt(const uint8_t* bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

std::u16string ImageNameOf(const uint8_t* records, size_t size, const uint8_t* record) {
  const size_t length = ReadAt<uint16_t>(record, kProcessRecordImageLength) / 2;
  const uint64_t address = ReadAt<uint64_t>(record, kProcessRecordImageBuffer);
  const uint64_t start = reinterpret_cast<uintptr_t>(records);
  if (length == 0 || address < start || address - start > size || (size - (address - start)) / 2 < length) return {};
  std::u16string name(length, u'\0');
  std::memcpy(name.data(), records + (address - start), length * 2);
  return name;
}

}  // namespace

std::vector<TProcessRecord> ProcessRecordsOf(const uint8_t* records, size_t size) {
  std::vector<TProcessRecord> processes;
  size_t offset = 0;
  while (records && offset <= size && size - offset >= kProcessRecordSize) {
    const uint8_t* record = records + offset;
    TProcessRecord process;
    process.ImageName = ImageNameOf(records, size, record);
    process.ProcessId = ReadAt<uint64_t>(record, kProcessRecordProcessId);
    process.SessionId = ReadAt<uint32_t>(record, kProcessRecordSessionId);
    processes.push_back(std::move(process));
    const uint32_t next = ReadAt<uint32_t>(record, 0);
    if (next == 0) break;
    offset += next;
  }
  return processes;
}

}  // namespace palvetta
